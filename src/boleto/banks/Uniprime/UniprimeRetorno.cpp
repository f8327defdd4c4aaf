// Uniprime's return files: the base CNAB 400 layout, and CNAB 240 segments T
// with its nosso número of eleven and the base segment U.

#include "boleto/banks/Uniprime/Uniprime.h"

#include "boleto/Boleto.h"
#include "boleto/banks/HSBC/BancoHSBC.h"
#include "boleto/layout/Retorno.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;


// The carteira of one position, the nosso número, the kind and each reason pair that is not blank.
void UniprimePassoSegmentoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    t.NumeroDocumento = layout::detail::CutText(linha, 59, 15);
    t.SetCarteira(layout::detail::CutText(linha, 58, 1));
    t.SetNossoNumero(layout::detail::CutText(linha, 38, 11));
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, layout::CodigoNumerico("código de ocorrência", d.ocorrencia));
    for (size_t i = 0; i + 2 <= d.motivos.size() && i < 10; i += 2) {
        const std::string codigo = layout::CodigoEm(d.motivos, i);
        if (Trim(codigo).empty()) continue;
        t.CodigosMotivo.push_back(codigo);
        t.DescricoesMotivo.push_back(
            banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, layout::CodigoNumerico("motivo", codigo)));
    }
}

// The file's document must be the beneficiary's; the beneficiary is taken from the file only when the boleto says so.
void UniprimeCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    if (!banco.Boleto().LeCedenteRetorno) {
        if (OnlyDigits(h.inscricao) != OnlyDigits(banco.Cedente().CNPJCPF()))
            throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        return;
    }
    novo.Nome = h.nomeEmpresa;
    // the document is judged by the file's kind, not by the one the beneficiary had
    novo.SetTipoInscricao(h.tipoInscricao == "1" ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.SetCNPJCPF(OnlyDigits(h.inscricao));
    novo.Convenio = h.convenio;
}

// The base CNAB 400 file with the bank's own refusal of another bank's file.
const layout::RetornoLayout& UniprimeRetorno400() {
    static const layout::RetornoLayout l = [] {
        layout::RetornoLayout r = layout::Retorno400();
        r.outroBanco = &layout::OutroBancoComEspaco;
        return r;
    }();
    return l;
}

const layout::RetornoLayout& UniprimeRetorno240() {
    static const std::array<layout::RetornoRegistro, 2> registros{{
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = layout::Retorno240().detalhes[0].record,
         .passo = &UniprimePassoSegmentoT},
        {.pos = 8, .marca = "3", .abreTitulo = false, .record = &layout::SegmentoU240()},
    }};
    static const layout::RetornoLayout l{.length = 240,
                                         .header = layout::Retorno240().header,
                                         .posRetorno = 143,
                                         .posTrailer = 8,
                                         .detalhes = registros,
                                         .cedente = &UniprimeCedente240,
                                         .outroBanco = &layout::OutroBancoComEspaco};
    return l;
}

// Where its reasons read otherwise than HSBC's, which it reads for every other reason.
constexpr auto kUniprimeMotivos = std::to_array<MotivoRow>({
    {{K::RetornoBaixaRejeitada, "42"}, "42-Codigo para baixa/devolucao invalido"},
    {{K::RetornoBaixaRejeitada, "77"}, "70-Transferencia para desconto nao permitido para a carteira"},
    {{K::RetornoComandoRecusado, "28"}, "28-Código de desconto inválido"},
    {{K::RetornoDebitoTarifas, "13"}, "13-Tarifa titulo pago no Uniprime"},
    {{K::RetornoDebitoTarifas, "110"}, "110-Tarifa reg/pagto Uniprime"},
});

} // namespace

std::span<const MotivoRow> TQkUniprime::Motivos() {
    static const std::vector<MotivoRow> kRows = MotivosSobre(TQkBancoHSBC::MotivosRetorno(), kUniprimeMotivos);
    return kRows;
}

std::string TQkUniprime::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return MotivoTextOuOutros(Codigos.motivos, tipo, motivo);
}

int TQkUniprime::PosicaoNossoNumeroRetorno() const { return LayoutArquivo() == TQkLayoutRemessa::c240 ? 38 : 71; }

void TQkUniprime::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, UniprimeRetorno400()); }
void TQkUniprime::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, UniprimeRetorno240()); }

} // namespace qk::boleto
