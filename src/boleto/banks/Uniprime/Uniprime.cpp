#include "boleto/banks/Uniprime/Uniprime.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"
#include "boleto/banks/FamiliaBradesco400.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;



// Bradesco's detail with the cooperative's numbers without leading zeros, its fine and the payer's address in one field.
constexpr auto kUniprimeDetalhe400Rows = std::to_array<RemessaField>({
    QK_R_BLANKS(2, 19),
    QK_R_CONST("zero", 21, 1, "0"),
    QK_R_NUMBER("carteira", 22, 3, DigitosSemZeros(Trim(T(r).Carteira()))),
    QK_R_AGENCIA("agencia", 25, 5, "na remessa CNAB 400"),
    QK_R_CONTA("conta", 30, 7, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 37, 1, C(r).ContaDigito),
    QK_R_NUMBER("percentual de multa", 67, 4, T(r).PercentualMulta > 0 ? CentesimosMulta(T(r)) : ""),
    QK_R_TEXT("emissao", 93, 1, T(r).EmissaoPeloBanco ? "1" : "2"),
    QK_R_VALORES400,
    QK_R_PAGADOR400,
    QK_R_TEXT("endereco do pagador", 275, 40, LogradouroNumeroBairroCidadeUF(T(r).Sacado)),
    QK_R_BLANKS(315, 12),
    QK_R_TEXT("mensagem", 335, 60, LinhaDe(T(r).Mensagem, 0)),
});

constexpr auto kUniprimeMensagem400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_TEXT("mensagem 2", 2, 80, LinhaDe(T(r).Mensagem, 1)),
    QK_R_TEXT("mensagem 3", 82, 80, LinhaDe(T(r).Mensagem, 2)),
    QK_R_TEXT("mensagem 4", 162, 80, LinhaDe(T(r).Mensagem, 3)),
    QK_R_TEXT("mensagem 5", 242, 80, LinhaDe(T(r).Mensagem, 4)),
    QK_R_BLANKS(322, 45),
    QK_R_NUMBER("carteira", 367, 3, DigitosSemZeros(Trim(T(r).Carteira()))),
    QK_R_AGENCIA("agencia", 370, 5, "na remessa CNAB 400"),
    QK_R_CONTA("conta", 375, 7, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 382, 1, C(r).ContaDigito),
    QK_R_NUMBER("nosso numero", 383, 11, r.banco.NossoNumeroRemessa(T(r)).numero),
    QK_R_TEXT("digito do nosso numero", 394, 1, r.banco.NossoNumeroRemessa(T(r)).digito),
    QK_R_SEQ,
});


} // namespace

extern constexpr EspecieRow kUniprimeEspecies[9] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"},
};

namespace {

} // namespace

// The detail, then its message record when the title has more than one line.
constexpr layout::Registro400 kUniprimeTitulo[] = {
    {.registro = {.base = bradesco400::kDetalhe, .campos = kUniprimeDetalhe400Rows}},
    {.registro = {.campos = kUniprimeMensagem400, .nome = "mensagem"}, .quando = layout::kMensagemDoTitulo400.quando},
};
constexpr layout::Registros400 TQkUniprime::kRegistros400{.titulo = kUniprimeTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoUniprime{
    .tipo = TQkTipoCobranca::cobUniprime, .numero = 99, .make = &Fabrica<TQkUniprime>, .remessa400 = true,
    .retorno400 = true, .retorno240 = true,
  .nomeNaTela = "Uniprime", .feminino = true,
    .necessidades = kSoCodigoEmpresa400,
    .especies400 = kUniprimeEspecies, .tamanhoConta = 7, .tamanhoCarteira = 2};

TQkUniprime::TQkUniprime(const OrigemDoLayout& origem) : TQkLayoutUniprime(origem) {
    Digito = 10;
    Nome = "Uniprime";
    TamanhoMaximoNossoNum = 11;
    MultiplicadorFinalNN = 7;
    IdentificacaoSistema = "MX";
    // Bradesco's codes, its own reasons
    Codigos.remessa = {{}, {}, RemessaBradesco400(), kRemessaPadrao, {}};
    Codigos.retorno = RetornoBradesco();
    Codigos.motivos = Motivos();
}

std::string TQkLayoutUniprime::TextoDigitoNossoNumero() { return DigitoNossoNumeroBradesco(CalcDigito.Remainder); }

// Bradesco's free field: branch (4), carteira, nosso número, account (its last seven) and "0".
std::string TQkLayoutUniprime::CampoLivre(const TQkTitulo& t) {
    return CampoLivreBradesco(t, *this);
}

// A bank-issued title without a number goes as zeros and "0"; any other with its digit.
NossoNumeroDigito TQkLayoutUniprime::NossoNumeroRemessa(const TQkTitulo& t) { return NossoNumeroRemessaZerado(*this, t); }

// Protest ("06" and its days), other occurrences ("9999"), or the two instructions.
std::string TQkUniprime::CodigosInstrucao(const TQkTitulo& t) const {
    if (t.ProtestoAposVencimento())
        return "06" + PadLeft(std::to_string(DaysBetween(t.Vencimento(), t.DataProtesto())), 2, '0');
    if (TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == "31") return "9999";
    return PadLeft(Trim(t.Instrucao1), 2, '0') + PadLeft(Trim(t.Instrucao2), 2, '0');
}

OccurrenceKind TQkUniprime::CodOcorrenciaRemessaToTipo(int codigo) const {
    return KindOfCode(RemessaLidaBradesco(), LayoutArquivo(), TwoDigits(codigo), OccurrenceKind::RemessaRegistrar);
}

std::string TQkUniprime::TextoNossoNumero(const TQkTitulo& t) {
    return TextoNossoNumeroBradesco(*this, t);
}

} // namespace qk::boleto
