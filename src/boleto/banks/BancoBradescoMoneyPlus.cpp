#include "boleto/banks/BancoBradescoMoneyPlus.h"

#include "boleto/Banco.h"
#include "boleto/Boleto.h"
#include "boleto/banks/BancoBradesco.h"
#include "boleto/banks/UniprimeNortePR.h"
#include "boleto/layout/Cnab400.h"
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

constexpr std::string_view kMoneyPlusCampoCep = "CEP do sacado";

const layout::RemessaField& MoneyPlusCampoCepBradesco() {
    const auto& campos = SegmentoQBradesco240().fields;
    return *std::find_if(campos.begin(), campos.end(),
                         [](const layout::RemessaField& f) { return f.name == kMoneyPlusCampoCep; });
}

// An old five-digit CEP has no suffix: "000", never its last digits again; any
// other CEP as Bradesco writes it.
std::string MoneyPlusCep(const layout::Remessa& r) {
    const std::string cep = OnlyDigits(r.titulo->Sacado.CEP);
    if (cep.size() == 5) return cep + "000";
    return MoneyPlusCampoCepBradesco().text(r);
}

// Bradesco's segment Q with the CEP above.
const layout::RemessaRecord& MoneyPlusSegmentoQ() {
    static const std::vector<layout::RemessaField> kCampos = [] {
        const auto& bradesco = SegmentoQBradesco240().fields;
        std::vector<layout::RemessaField> campos(bradesco.begin(), bradesco.end());
        for (layout::RemessaField& f : campos)
            if (f.name == kMoneyPlusCampoCep) f.text = &MoneyPlusCep;
        return campos;
    }();
    static const layout::RemessaRecord kRecord{SegmentoQBradesco240().name, SegmentoQBradesco240().length, kCampos,
                                               SegmentoQBradesco240().upper};
    return kRecord;
}

constexpr NecessidadeBanco kNecessidadesMoneyPlus[] = {kCodigoEmpresa};
} // namespace

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBradescoMoneyPlus{
    .tipo = TQkTipoCobranca::cobMoneyPlus, .numero = 274, .make = &Fabrica<TQkBancoBradescoMoneyPlus>,
    .remessa400 = true, .remessa240 = true, .retorno400 = true, .retorno240 = true, .nomeNaTela = "Bradesco MoneyPlus",
    .necessidades = kNecessidadesMoneyPlus, .convenioNoCodigo = true,
    .especies400 = kEspeciesCnab400, .especies240 = kEspeciesCnab240, .tamanhoConta = 7, .tamanhoCarteira = 2};

TQkBancoBradescoMoneyPlus::TQkBancoBradescoMoneyPlus(TQkBanco& owner) : TQkBancoClass(owner) {
    EscreveSegmentoR240 = QuandoSegmentoR::Sempre;
    Digito = 7;
    Nome = "MONEYPLUS";
    TamanhoMaximoNossoNum = 11;
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
    DensidadeGravacao = "06250";
    MultiplicadorInicialNN = 2;
    MultiplicadorFinalNN = 7;
    IdentificacaoSistema = "MX";
    Codigos.remessa = RemessaBradesco();
    Codigos.retorno = RetornoBradesco();
    Codigos.motivos = MotivosUniprimeNortePR();
}

std::string TQkBancoBradescoMoneyPlus::TextoDigitoNossoNumero() {
    return DigitoNossoNumeroBradesco(CalcDigito.Remainder);
}

std::string TQkBancoBradescoMoneyPlus::CampoLivre(const TQkTitulo& t) {
    return CampoLivreBradesco(t, *this);
}

// A title the bank numbers goes as zeros whatever number it holds.
NossoNumeroDigito TQkBancoBradescoMoneyPlus::NossoNumeroRemessa(const TQkTitulo& t) {
    if (Cedente().ResponEmissao == TQkResponEmissao::tbBancoEmite) return {std::string(11, '0'), "0"};
    if (t.NossoNumero().empty()) return {"", "0"};
    return {t.NossoNumero(), CalcularDigitoNossoNumero(t)};
}

std::string TQkBancoBradescoMoneyPlus::TextoNossoNumero(const TQkTitulo& t) {
    return TextoNossoNumeroBradesco(*this, t);
}

void TQkBancoBradescoMoneyPlus::GerarRegistroDetalhe400(const TQkTitulo& t, LineList& linhas) {
    DetalheComMensagemBradesco400(*this, t, linhas);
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

const layout::RemessaRecord& TQkBancoBradescoMoneyPlus::SegmentoP240() const { return SegmentoPBradesco240(); }
const layout::RemessaRecord& TQkBancoBradescoMoneyPlus::SegmentoQ240() const { return MoneyPlusSegmentoQ(); }
const layout::RemessaRecord& TQkBancoBradescoMoneyPlus::SegmentoR240() const { return SegmentoRBradesco240(); }
} // namespace qk::boleto
