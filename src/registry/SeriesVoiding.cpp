/*
 * Sends a number range through the fiscal port and stores each granted one as a row of
 * SERIE_INUTILIZA. The port is handed a callback that writes the row as soon as it has the
 * processed XML, and a grant without that callback is written afterwards with empty XML. The
 * insert runs in the data module's shared transaction. If it fails, the XML goes to a file or,
 * failing that, into the text of the exception raised.
 */
#include "registry/SeriesVoiding.h"

#include <stdexcept>

#include "app/DM.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionScope.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/FiscalServices.h"
#include "registry/RegistryCommon.h"

namespace qk::registry {

std::optional<int> SeriesVoiding::Void(const VoidedRange& range) {
    std::optional<int> recorded;
    // The lambda captures by reference, so it is only valid while this call runs; the ID it leaves
    // in `recorded` tells the code below that the row exists.
    const bool voided = FiscalPort->VoidNumberRange(range.justification, range.year, range.model, range.series,
                                                    range.first, range.last,
                                                    [&](const std::string& xml) { recorded = Record(range, xml); });
    if (!voided) return std::nullopt;
    // Recording again here after the callback did would insert a second row for the same range.
    return recorded ? recorded : Record(range, "");
}

int SeriesVoiding::Record(const VoidedRange& range, const std::string& processedXml) {
    // Declared outside the try because the handler reads it after `work` has been destroyed.
    std::string undoFailure;
    try {
        db::TransactionScope work(dm_.Trans, &undoFailure);
        const int id = dm_.NextId("SERIE_INUTILIZA", 1);
        db::Query q(dm_.CONEXAO, dm_.Trans, "QRYSERIE_INUTILIZA", "SeriesVoiding");
        q.SQL.Add(
            "INSERT INTO SERIE_INUTILIZA (ID, ID_SERIE, ATIVO, DATA_CADASTRO, ANO, JUSTIFICATIVA, MODELO, SERIE, "
            "NUMERO_INI, NUMERO_FIM, ARQ_XML) VALUES (:ID, :ID_SERIE, 'S', :DATA_CADASTRO, :ANO, :JUSTIFICATIVA, "
            ":MODELO, :SERIE, :NUMERO_INI, :NUMERO_FIM, :ARQ_XML)");
        q.ParamByName("ID").SetAsInteger(id);
        q.ParamByName("ID_SERIE").SetAsInteger(range.serieId);
        q.ParamByName("DATA_CADASTRO").SetAsString(NowText());
        q.ParamByName("ANO").SetAsInteger(range.year);
        q.ParamByName("JUSTIFICATIVA").SetAsString(range.justification);
        q.ParamByName("MODELO").SetAsInteger(range.model);
        q.ParamByName("SERIE").SetAsInteger(range.series);
        q.ParamByName("NUMERO_INI").SetAsInteger(range.first);
        q.ParamByName("NUMERO_FIM").SetAsInteger(range.last);
        q.ParamByName("ARQ_XML").SetAsString(processedXml);
        q.ExecSQL();
        // An exception before this point leaves the scope uncommitted, and its destructor runs
        // before the handler's body.
        work.Commit();
        return id;
    } catch (const std::exception& e) {
        // the authority holds the range as voided: its answer is kept first,
        // before anything else that could fail
        const std::string file = dm_.BasePath + "INUTILIZACAO_" + IntToStr(range.model) + "_" +
                                 IntToStr(range.series) + "_" + IntToStr(range.first) + "_" + IntToStr(range.last) +
                                 "_" + FormatDateTime("yyyymmddhhnnss", DateTime::Now()) + ".xml";
        std::string message =
            "A Inutilização de Numeração foi HOMOLOGADA, mas NÃO foi possível gravá-la no Banco de Dados!\r\n\r\n";
        // A nested try keeps a failed save from replacing the database error, which is appended
        // below in either case.
        try {
            ReplacingFile out(file);
            out.Write(processedXml);
            out.Commit();
            message += "O XML da Inutilização foi salvo no arquivo:\r\n" + file;
        } catch (const std::exception& saveFailure) {
            // With no file written, this message is the last place that holds the XML, so it
            // carries the whole text.
            message += "Também não foi possível salvar o XML da Inutilização (" + std::string(saveFailure.what()) +
                       "):\r\n" + processedXml;
        }
        message += "\r\n\r\n" + std::string(e.what());
        if (!undoFailure.empty()) message += "\r\n" + undoFailure;
        throw std::runtime_error(message);
    }
}

}  // namespace qk::registry
