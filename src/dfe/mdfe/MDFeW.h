#pragma once
// The manifest writer: one TMDFe in, the layout XML text and the list of
// alerts out (both in Gerador). It composes the access key and Id, writes the
// frame and one group after another in the layout's order; a bad value becomes
// an alert and never stops the run.

#include <string>
#include <string_view>

#include "dfe/mdfe/MDFe.h"
#include "dfe/runtime/DocumentWriter.h"

namespace qk::mdfe {

// One payment group as the road modal writes it; the payment events leave
// indAltoDesemp out.
void WriteInfPagGroup(TGerador& g, const TinfPagCollectionItem& p, bool withAltoDesemp);

class TMDFeW : public TDocumentWriter {
public:
    // The manifest writer's own options (not those of the text writer).
    class TGeradorOpcoes {
    public:
        bool NormatizarMunicipios = false;
        TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
        std::string PathArquivoMunicipios;
        bool ValidarInscricoes() const { return false; }
        bool ValidarListaServicos() const { return false; }
    };

    explicit TMDFeW(TMDFe& mdfe);

    TMDFe& MDFe;  // not owned
    TGeradorOpcoes Opcoes;
    TVersaoMDFe VersaoDF = ve300;  // set by GenerateXml from infMDFe.versao
    int IdCSRT = 0;
    std::string CSRT;

    // Writes the whole document; true when no alert was recorded. Also sets
    // infMDFe.Id, Ide.cMDF and Ide.cDV from the key.
    bool GenerateXml();

    // The key composed by the last run.
    const std::string& Chave() const { return chave_; }

private:
    // --- frame, identification, issuer
    void WriteIde();
    void WriteEmit();
    void WriteInfModal();
    void WriteInfMDFeSupl();
    void WriteSignature();
    void WriteProtMDFe();

    // --- road
    void WriteRodo();
    void WriteInfANTT();
    void WriteValePed300(const TvalePed& vale);
    void WriteValePed100(const TvalePed& vale);
    void WriteInfContratante();
    void WriteInfPag();
    void WriteVeicTracao();
    void WriteVeicReboque();
    void WriteProp(const Tprop& prop, bool trailer);

    // --- air, waterway, rail
    void WriteAereo();
    void WriteAquav();
    void WriteFerrov();

    // --- documents
    void WriteInfDoc();
    // Raises, naming the issuer type and the kind, a kind of document that
    // issuer type does not relate.
    void RefuseKind(bool admitted, std::string_view kind, const TinfMunDescargaCollectionItem& mun) const;
    void WriteInfCTe(const TinfMunDescargaCollectionItem& mun);
    void WriteInfCT(const TinfMunDescargaCollectionItem& mun);
    void WriteInfNFe(const TinfMunDescargaCollectionItem& mun);
    void WriteInfNF(const TinfMunDescargaCollectionItem& mun);
    void WriteInfMDFeTransp(const TinfMunDescargaCollectionItem& mun);
    void WriteInfUnidTransp(const TinfUnidTranspCTeCollection& units);
    void WritePeri(const TPeriCTeCollection& peri, std::string_view limitId);

    // --- closing groups
    void WriteSeg();
    void WriteProdPred();
    void WriteLocal(const TinfLocal& place, std::string_view tag, std::string_view description);
    void WriteTot();
    void WriteLacres();
    void WriteAutXML();
    void WriteInfAdic();
    void WriteInfRespTec();

    // --- shorthands over Gerador
    // A state abbreviation written in a field: one that names no state is an alert.
    void UFField(std::string_view id, std::string_view tag, std::string_view uf, int occurrence,
                 std::string_view description, std::string_view alertDescription);
    // A date-time with the UTC offset of the issuer's state ("" when not set).
    // A read date-time keeps the offset it came with.
    std::string DateTimeWithZone(const DateTime& when, std::string_view offset = {}) const {
        return TDocumentWriter::DateTimeWithZone(when, MDFe.Ide.cUF, offset);
    }
    bool V300() const { return VersaoDF == ve300; }

    std::string chave_;
};

}  // namespace qk::mdfe
