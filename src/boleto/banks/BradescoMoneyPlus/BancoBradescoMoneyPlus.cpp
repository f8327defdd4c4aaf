#include "boleto/banks/BradescoMoneyPlus/BancoBradescoMoneyPlus.h"
#include "boleto/banks/Bradesco/BancoBradesco240.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/UniprimeNortePR/UniprimeNortePR.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qk::boleto {

namespace {

using K = OccurrenceKind;

// The reasons whose text differs from Uniprime Norte do Paraná's.
constexpr std::array<MotivoRow, 3> kMoneyPlusMotivos{{
    {{K::RetornoDebitoTarifas, "13"}, "13-Tarifa titulo pago no Bradesco"},
    {{K::RetornoRegistroConfirmado, "76"},
     "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas "
     "cadastradas nessa condição"},
    {{K::RetornoRegistroRecusado, "45"}, "Nome cedente nao informado"},
}};
// A reason Uniprime Norte do Paraná lists and this bank does not.
constexpr MotivoKey kMoneyPlusSemMotivo{K::RetornoRegistroConfirmado, "27"};

// An old five-digit CEP has no suffix: "000", never its last digits again; any
// other CEP as Bradesco writes it.
std::string MoneyPlusCep(const TQkTitulo& t) {
    const std::string cep = OnlyDigits(t.Sacado.CEP);
    if (cep.size() == 5) return cep + "000";
    return bradesco240::Cep(t);
}

// Bradesco's segment Q with the CEP above.
constexpr auto kMoneyPlusCepRows = std::to_array<layout::RemessaField>({
    QK_R_TEXT("CEP do sacado", 129, 8, MoneyPlusCep(layout::T(r))),
});
constexpr auto kMoneyPlusSegmentoQRows = layout::Overlay<bradesco240::kSegmentoQRows, kMoneyPlusCepRows>();

constexpr NecessidadeBanco kNecessidadesMoneyPlus[] = {kCodigoEmpresa};
} // namespace

// Bradesco's segments P and R, and its Q with the CEP above, laid for this class's own slots.
constexpr layout::Registros240 TQkBancoBradescoMoneyPlus::kRegistros240{
    .p = TQkBancoBradesco::kRegistros240.p,
    .q = {layout::cnab240::kSegmentQ, kMoneyPlusSegmentoQRows},
    .r = TQkBancoBradesco::kRegistros240.r,
};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBradescoMoneyPlus{
    .tipo = TQkTipoCobranca::cobMoneyPlus, .numero = 274, .make = &Fabrica<TQkBancoBradescoMoneyPlus>,
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true, .nomeNaTela = "Bradesco MoneyPlus",
    .necessidades = kNecessidadesMoneyPlus, .convenioNoCodigo = true,
    .especies400 = kEspeciesCnab400, .especies240 = kEspeciesCnab240, .tamanhoConta = 7, .tamanhoCarteira = 2};

TQkBancoBradescoMoneyPlus::TQkBancoBradescoMoneyPlus(const OrigemDoLayout& origem) : TQkBancoBradesco(origem) {
    Digito = 7;
    Nome = "MONEYPLUS";
    MultiplicadorInicialNN = 2;
    Codigos.motivos = MotivosUniprimeNortePR();
}

// CNAB 400: a title the bank numbers goes as zeros whatever number it holds;
// segment P is Bradesco's.
NossoNumeroDigito TQkBancoBradescoMoneyPlus::NossoNumeroRemessa(const TQkTitulo& t) {
    if (LayoutArquivo() == TQkLayoutRemessa::c240) return NossoNumeroBradesco240(*this, t);
    if (Cedente().ResponEmissao == TQkResponEmissao::tbBancoEmite) return {std::string(11, '0'), "0"};
    if (t.NossoNumero().empty()) return {"", "0"};
    return {t.NossoNumero(), CalcularDigitoNossoNumero(t)};
}

// A code the CNAB 400 remittance writes reads back as the kind written (20 is
// "Alterar Valor Titulo"); the others as Bradesco reads them, in either layout.
OccurrenceKind TQkBancoBradescoMoneyPlus::CodOcorrenciaRemessaToTipo(int codigo) const {
    bool escrito = false;
    const OccurrenceKind tipo =
        KindOfCode(RemessaBradesco(), TQkLayoutRemessa::c400, TwoDigits(codigo), K::RemessaRegistrar, &escrito);
    if (escrito) return tipo;
    return KindOfCode(RemessaLidaBradesco(), LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

std::string TQkBancoBradescoMoneyPlus::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    if (MotivoKey{tipo, TwoDigits(motivo)} == kMoneyPlusSemMotivo) return OutrosMotivos(motivo);
    const std::string proprio = MotivoText(kMoneyPlusMotivos, tipo, TwoDigits(motivo));
    if (!proprio.empty()) return proprio;
    return MotivoTextOuOutros(Codigos.motivos, tipo, motivo);
}


} // namespace qk::boleto
