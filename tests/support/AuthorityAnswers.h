#pragma once
// Answers of the national environment's distribution and event services, for
// the stand-in authority to give: the texts a test scripts, valid against
// their official schemas.

#include <string>
#include <vector>

#include "platform/text/Binary.h"
#include "platform/zip/Inflate.h"

namespace qk::test {

inline const std::string kNFeNamespace = "http://www.portalfiscal.inf.br/nfe";

// One document of a distribution answer.
struct DistributedDoc {
    std::string nsu;
    std::string schema;  // "resNFe_v1.01.xsd", "procNFe_v4.00.xsd"...
    std::string base64;  // the docZip's text
};

inline DistributedDoc Zipped(const std::string& nsu, const std::string& schema, const std::string& xml) {
    return {nsu, schema, EncodeBase64(GzipBytes(xml))};
}

inline std::string DistributionAnswer(int cStat, const std::string& xMotivo, const std::vector<DistributedDoc>& docs,
                                      const std::string& ultNSU = "000000000000123",
                                      const std::string& maxNSU = "000000000000150") {
    std::string lot;
    for (const DistributedDoc& d : docs)
        lot += "<docZip NSU=\"" + d.nsu + "\" schema=\"" + d.schema + "\">" + d.base64 + "</docZip>";
    if (!lot.empty()) lot = "<loteDistDFeInt>" + lot + "</loteDistDFeInt>";
    return "<retDistDFeInt xmlns=\"" + kNFeNamespace + "\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.5.11</verAplic>"
           "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><dhResp>2024-06-12T08:00:00-03:00"
           "</dhResp><ultNSU>" + ultNSU + "</ultNSU><maxNSU>" + maxNSU + "</maxNSU>" + lot + "</retDistDFeInt>";
}

// The answer to one event of a batch; a registered one (135) has its protocol.
inline std::string RetEvento(const std::string& key, const std::string& tpEvento, int cStat,
                             const std::string& xMotivo, const std::string& nProt = "135260000000777",
                             int cOrgao = 35, int nSeq = 1) {
    return "<retEvento versao=\"1.00\"><infEvento Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0"
           "</verAplic><cOrgao>" + std::to_string(cOrgao) + "</cOrgao><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>" + xMotivo + "</xMotivo><chNFe>" + key + "</chNFe><tpEvento>" + tpEvento +
           "</tpEvento><nSeqEvento>" + std::to_string(nSeq) +
           "</nSeqEvento><dhRegEvento>2026-12-15T10:30:00-03:00</dhRegEvento>" +
           (cStat == 135 ? "<nProt>" + nProt + "</nProt>" : std::string()) + "</infEvento></retEvento>";
}

// A batch answer holding the events' answers; 128 is a processed batch.
inline std::string BatchAnswer(const std::string& items, int cStat = 128, int cOrgao = 35) {
    return "<retEnvEvento xmlns=\"" + kNFeNamespace + "\" versao=\"1.00\"><idLote>42</idLote><tpAmb>2</tpAmb><verAplic>"
           "QK-AUTORIDADE-1.0</verAplic><cOrgao>" + std::to_string(cOrgao) + "</cOrgao><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" +
           (cStat == 128 ? "Lote de evento processado" : "Rejeicao: Lote de evento recusado") + "</xMotivo>" + items +
           "</retEnvEvento>";
}

}  // namespace qk::test
