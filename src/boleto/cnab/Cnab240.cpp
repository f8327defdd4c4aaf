// The CNAB 240 records of the base layout: file and batch headers and
// trailers, and the segments P, Q and R of a title, each field over a slot.

#include "boleto/cnab/Cnab240.h"

#include "boleto/Boleto.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using layout::Kind;
using layout::Remessa;
using layout::RemessaField;
using layout::RemessaRecord;

const RemessaRecord kFileHeaderRecord{"header de arquivo", 240, layout::cnab240::kFileHeader, false};
const RemessaRecord kLotHeaderRecord{"header de lote", 240, layout::cnab240::kLotHeader, false};
const RemessaRecord kLotTrailerRecord{"trailer de lote", 240, layout::cnab240::kLotTrailer, false};
const RemessaRecord kFileTrailerRecord{"trailer de arquivo", 240, layout::cnab240::kFileTrailer, false};
const RemessaRecord kSegmentPRecord{"segmento P", 240, layout::cnab240::kSegmentP, false};
const RemessaRecord kSegmentQRecord{"segmento Q", 240, layout::cnab240::kSegmentQ, false};
const RemessaRecord kSegmentRRecord{"segmento R", 240, layout::cnab240::kSegmentR, false};

} // namespace

// Puts a CRLF between the two records and none after the second. Both are filled from one Remessa
// whose title is null, so their fields must not read a title. The header call passes no lote,
// which leaves the batch totals to the trailers.
std::string TQkBancoClass::Registros240(const layout::RemessaRecord& a, const layout::RemessaRecord& b,
                                        int numeroRemessa, const Lote240* lote, int sequencia) {
    const layout::Remessa r{*this, Boleto(), nullptr, numeroRemessa, sequencia, lote};
    std::string out;
    out.reserve(static_cast<size_t>(a.length + b.length) + 2);
    layout::AppendRemessa(a, r, out);
    out += "\r\n";
    layout::AppendRemessa(b, r, out);
    return out;
}

std::string TQkBancoClass::GerarRegistroHeader240(int numeroRemessa) {
    TQkCedente& c = Cedente();
    // With the flag set, an account digit of two or more characters also supplies a blank digit of
    // agency and account: "12" gives "2". A digit already filled in is kept. The value is stored
    // in the cedente itself, so it stays there after the call.
    if (DigitoAgenciaContaDaConta240 && c.ContaDigito.size() > 1 && Trim(c.DigitoVerificadorAgenciaConta).empty())
        c.DigitoVerificadorAgenciaConta = c.ContaDigito.substr(c.ContaDigito.size() - 1);
    return Registros240(HeaderArquivo240(), HeaderLote240(), numeroRemessa);
}

std::string TQkBancoClass::GerarRegistrosTrailler240(const LineList& linhas, const Lote240& lote) {
    // The entry count of linhas travels as sequencia because LotRecords falls back on it when
    // lote.registros is zero.
    return Registros240(TrailerLote240(), TrailerArquivo240(), 0, &lote, static_cast<int>(linhas.size()));
}

// P is written first, then Q, R and S as their checks allow, each taking the next number in the
// batch. With lote.registros at 3, a title with P and Q becomes records 4 and 5 and leaves the
// counter at 5. The trailers print these totals, so one lote has to serve the whole batch.
std::string TQkBancoClass::GerarRegistroDetalhe240(const TQkTitulo& t, Lote240& lote) {
    std::string out;
    out.reserve(4 * 242);
    auto segment = [&](const layout::RemessaRecord& rec) {
        // Rebuilt for each segment, since the record number comes from the counter that moves on
        // after every append.
        const Remessa r{*this, Boleto(), &t, 0, lote.registros + 1, &lote};
        if (!out.empty()) out += "\r\n";
        layout::AppendRemessa(rec, r, out);
        ++lote.registros;
    };
    segment(SegmentoP240());
    if (TemSegmentoQ240(t)) segment(SegmentoQ240());
    if (TemSegmentoR240(t)) segment(SegmentoR240());
    if (const layout::RemessaRecord* s = SegmentoS240(t)) segment(*s);
    ++lote.titulos;
    lote.valorTotal += t.ValorDocumento();
    return out;
}

std::string JurosNoSegmento(int tamanho, Money juros) {
    return layout::detail::FormatAmount("segmento P", "juros", tamanho, 2, juros);
}
std::string JurosSePositivo(int tamanho, const TQkTitulo& t) { return JurosNoSegmento(tamanho, SePositivo(t.ValorMoraJuros)); }

const layout::RemessaRecord& TQkBancoClass::HeaderArquivo240() const { return kFileHeaderRecord; }
const layout::RemessaRecord& TQkBancoClass::HeaderLote240() const { return kLotHeaderRecord; }
const layout::RemessaRecord& TQkBancoClass::TrailerLote240() const { return kLotTrailerRecord; }
const layout::RemessaRecord& TQkBancoClass::TrailerArquivo240() const { return kFileTrailerRecord; }
int TQkBancoClass::SegmentoS240DoTitulo(const TQkTitulo&) const { return 0; }
const layout::RemessaRecord& TQkBancoClass::SegmentoP240() const { return kSegmentPRecord; }
const layout::RemessaRecord& TQkBancoClass::SegmentoQ240() const { return kSegmentQRecord; }
const layout::RemessaRecord& TQkBancoClass::SegmentoR240() const { return kSegmentRRecord; }
// Null makes GerarRegistroDetalhe240 leave segment S out.
const layout::RemessaRecord* TQkBancoClass::SegmentoS240(const TQkTitulo&) const { return nullptr; }
bool TQkBancoClass::TemSegmentoQ240(const TQkTitulo&) const { return true; }
bool TQkBancoClass::TemSegmentoR240(const TQkTitulo& t) const {
    // A setting other than PeloTitulo decides for all titles alike: true for Sempre, false
    // otherwise.
    if (EscreveSegmentoR240 != QuandoSegmentoR::PeloTitulo) return EscreveSegmentoR240 == QuandoSegmentoR::Sempre;
    // The first discount plays no part here because segment P already carries it.
    return t.PercentualMulta > 0 || t.ValorDesconto2 > Money() || t.ValorDesconto3 > Money();
}

} // namespace qk::boleto
