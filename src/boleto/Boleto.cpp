#include "boleto/Boleto.h"


#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace qk::boleto {

TQkBoleto::TQkBoleto()
    : cedente_(std::make_unique<TQkCedente>(*this)),
      banco_(std::make_unique<TQkBanco>(*this,
                                        [](const TQkBoleto& b, const TQkTitulo& t) { ChecaDadosDoBanco(b, t); })),
      configuracoes_(std::make_unique<TQkConfiguracoes>()) {}

TQkBoleto::~TQkBoleto() {
    SetQkBoletoFC(nullptr);
    titulos_.clear();
    banco_.reset();
}

TQkTitulo& TQkBoleto::AddNewTitulo() {
    titulos_.push_back(std::make_unique<TQkTitulo>(*this));
    return *titulos_.back();
}

void TQkBoleto::CheckRequiredData() const {
    const BancoRow& row = banco_->Row();
    // an agency or account of zeros names none
    auto nenhum = [](const std::string& v) { return Trim(v).find_first_not_of('0') == std::string::npos; };
    if (cedente_->Nome.empty()) throw std::runtime_error("Nome do cedente não informado");
    if (nenhum(cedente_->Conta())) throw std::runtime_error("Conta não informada");
    if (cedente_->ContaDigito.empty() && !row.semDigitoConta) throw std::runtime_error("Dígito da conta não informado");
    if (nenhum(cedente_->Agencia())) throw std::runtime_error("Agência não informada");
    if (cedente_->AgenciaDigito.empty() && !row.semDigitoAgencia)
        throw std::runtime_error("Dígito da agência não informado");
}

DateTime TQkBoleto::Agora() const { return relogio_.IsEmpty() ? DateTime::Now() : relogio_; }

// What the bank layout reads of the component that holds it.
TQkCedente& TQkBancoClass::Cedente() const { return Boleto().Cedente(); }
TQkLayoutRemessa TQkBancoClass::LayoutArquivo() const { return Boleto().LayoutDoArquivo(); }

Money TotalTitulos(const TQkBoleto& boleto) {
    Money total;
    for (const auto& t : boleto.ListadeBoletos()) total += t->ValorDocumento();
    return total;
}

std::string TQkBancoClass::NomeArquivoRemessa() {
    TQkBoleto& b = Boleto();
    if (!b.NomeArqRemessa.empty()) return (b.DirArqRemessa / b.NomeArqRemessa).string();
    return PrimeiroNomeLivre(b.DirArqRemessa, "cb" + FormatDateTime("ddmm", b.Agora()), 2, ".rem", 99);
}

namespace {
// One instant for every record of a file, unless a test fixed the clock.
class FileClock {
public:
    explicit FileClock(TQkBoleto& b) : b_(b), fixed_(!b.RelogioFixo().IsEmpty()) {
        if (!fixed_) b_.FixarRelogio(DateTime::Now());
    }
    ~FileClock() {
        if (!fixed_) b_.FixarRelogio(DateTime());
    }
    FileClock(const FileClock&) = delete;
    FileClock& operator=(const FileClock&) = delete;

private:
    TQkBoleto& b_;
    bool fixed_;
};

} // namespace

std::filesystem::path TQkBoleto::NomeRemessa(int numeroRemessa) {
    if (banco_->Row().numeraArquivoPelaRemessa) {
        NumeroArquivo = numeroRemessa;
        NomeArqRemessa.clear();
    }
    return NomeArqRemessa.empty() ? std::filesystem::path(banco_->Layout().NomeArquivoRemessa())
                                  : DirArqRemessa / NomeArqRemessa;
}

namespace {
// The remittances' document fields are numeric: a payer's or a guarantor's
// document with letters is another document once its letters are dropped, so it is refused.
void DocumentoNumerico(const TQkTitulo& t) {
    auto numerico = [&t](const std::string& doc, const char* quem) {
        if (doc.find_first_not_of("0123456789./- ") != std::string::npos)
            throw std::runtime_error(NomeDoTitulo(t) + ": o CPF/CNPJ do " + quem + " aceita só dígitos: " + doc);
    };
    numerico(t.Sacado.CNPJCPF, "sacado");
    numerico(t.Sacado.SacadoAvalista.CNPJCPF, "sacador avalista");
}
} // namespace

void TQkBoleto::WriteRecords(int numeroRemessa, std::ostream& out) {
    TQkBancoClass& layout = banco_->Layout();
    // what the bank's records cannot carry whole is refused before any record, in the bank form's words
    for (const auto& t : titulos_) ChecaDadosDoBanco(*this, *t);
    // the records are the file's bytes already (CP1252 or without accents)
    LineList linhas;
    linhas.reserve(titulos_.size() + 2);
    if (LayoutRemessa != TQkLayoutRemessa::c240) {
        layout.GerarRegistroHeader400(numeroRemessa, linhas);
        for (const auto& t : titulos_)
            NomeandoTitulo(*t, [&] {
                DocumentoNumerico(*t);
                layout.GerarRegistroDetalhe400(*t, linhas);
            });
        layout.GerarRegistroTrailler400(linhas);
    } else {
        Lote240 lote; // this file's own counts
        linhas.push_back(layout.GerarRegistroHeader240(numeroRemessa));
        for (const auto& t : titulos_)
            NomeandoTitulo(*t, [&] {
                DocumentoNumerico(*t);
                linhas.push_back(layout.GerarRegistroDetalhe240(*t, lote));
            });
        linhas.push_back(layout.GerarRegistrosTrailler240(linhas, lote));
    }
    for (const auto& l : linhas) {
        out.write(l.data(), static_cast<std::streamsize>(l.size()));
        out.write("\r\n", 2);
    }
}

std::filesystem::path TQkBoleto::WriteRemittance(int numeroRemessa, std::ostream& out) {
    if (titulos_.empty()) throw std::runtime_error("Lista de Boletos está vazia");
    banco_->RequireLayout(true, LayoutRemessa == TQkLayoutRemessa::c240);
    CheckRequiredData();
    const FileClock clock(*this);
    const std::filesystem::path nome = NomeRemessa(numeroRemessa);
    WriteRecords(numeroRemessa, out);
    return nome;
}

std::filesystem::path TQkBoleto::GerarRemessa(int numeroRemessa) {
    if (titulos_.empty()) throw std::runtime_error("Lista de Boletos está vazia");
    banco_->RequireLayout(true, LayoutRemessa == TQkLayoutRemessa::c240);
    CheckRequiredData();
    std::error_code ec;
    if (!DirArqRemessa.empty()) std::filesystem::create_directories(DirArqRemessa, ec);
    if (DirArqRemessa.empty() || !std::filesystem::is_directory(DirArqRemessa))
        throw std::runtime_error("Diretório inválido:\r\n" + DirArqRemessa.string());
    const FileClock clock(*this);
    const std::filesystem::path nome = NomeRemessa(numeroRemessa);
    if (nome.empty()) return {};
    if (std::filesystem::exists(nome))
        throw std::runtime_error("O arquivo de remessa já existe e não será substituído:\r\n" + nome.string());
    // the records go into a file beside it, synced, which appears under its name only whole and never
    // over a file that appeared meanwhile
    ReplacingFile file(nome);
    std::ostringstream records;
    WriteRecords(numeroRemessa, records);
    file.Write(records.str());
    try {
        file.CommitNew();
    } catch (const FileError&) {
        if (std::filesystem::exists(nome))
            throw std::runtime_error("O arquivo de remessa já existe e não será substituído:\r\n" + nome.string());
        throw std::runtime_error("Não foi possível gravar o arquivo de remessa:\r\n" + nome.string());
    }
    return nome;
}

namespace {
std::string Amount(Money v) { return FormatFloat("R$ #,##0.00", v); }
std::string Date(DateTime d) { return FormatDateTime("dd/mm/yyyy", d); }
} // namespace

void TQkBoleto::AddStandardInstructions(const TQkTitulo& t, std::vector<std::string>& linhas) const {
    if (!ImprimirMensagemPadrao) return;
    const DateTime v = t.Vencimento();
    auto days = [](DateTime a, DateTime b) {
        return (a.IsEmpty() || b.IsEmpty()) ? int64_t{0} : DaysBetween(a, b);
    };
    if (!t.DataProtesto().IsEmpty()) {
        if (t.TipoDiasProtesto() == 1)
            linhas.push_back("Protestar no " + std::to_string(std::max(t.DiasDeProtesto(), 1)) +
                             "º dia útil após o vencimento");
        else
            linhas.push_back("Protestar em " + std::to_string(days(t.DataProtesto(), v)) +
                             " dias corridos após o vencimento");
    }
    if (!t.DataNegativacao.IsEmpty()) {
        if (t.TipoDiasNegativacao == 1)
            linhas.push_back("Negativar no " + std::to_string(std::max(t.DiasDeNegativacao, 1)) +
                             "º dia útil após o vencimento");
        else
            linhas.push_back("Negativar em " + std::to_string(days(t.DataNegativacao, v)) +
                             " dias corridos após o vencimento");
    }
    if (!t.ValorAbatimento.IsZero())
        linhas.push_back("Conceder abatimento de " + Amount(t.ValorAbatimento) +
                         (t.DataAbatimento.IsEmpty() ? "" : " para pagamento ate " + Date(t.DataAbatimento)));
    auto desconto = [&](Money valor, DateTime data) {
        if (valor.IsZero()) return;
        linhas.push_back("Conceder desconto de " + Amount(valor) +
                         (data.IsEmpty() ? " por dia de antecipaçao" : " para pagamento até " + Date(data)));
    };
    desconto(t.ValorDesconto, t.DataDesconto);
    desconto(t.ValorDesconto2, t.DataDesconto2);
    if (!t.ValorMoraJuros.IsZero()) {
        const bool mensal = t.CodigoMoraJuros == 1 || t.CodigoMoraJuros == 3 || t.CodigoMora() == "2" ||
                            t.CodigoMora() == "B";
        std::string taxa;
        if (mensal) {
            taxa = FormatDecimalComma(t.ValorMoraJuros, 4);
            while (!taxa.empty() && taxa.back() == '0') taxa.pop_back();
            if (!taxa.empty() && taxa.back() == ',') taxa.pop_back();
            taxa += "% ao mês";
        } else {
            taxa = FormatFloat("R$ #,##0.00 por dia", t.ValorMoraJuros);
        }
        std::string s = "Cobrar juros de " + taxa + " de atraso";
        if (!t.DataMoraJuros.IsEmpty())
            s += " para pagamento " +
                 (t.DataMoraJuros == v ? std::string("após o vencimento.") : "a partir de " + Date(t.DataMoraJuros));
        linhas.push_back(s);
    }
    if (t.PercentualMulta != 0) {
        Money multa;
        if (t.MultaValorFixo) {
            multa = Money::FromDouble(t.PercentualMulta);
        } else {
            // exact cut to cents: the fine never gains a cent from rounding
            multa = (t.ValorDocumento() * Money::FromDouble(t.PercentualMulta)).Div(Money::FromInt(100),
                                                                                 RoundMode::Truncate);
            multa = multa.Round(2, RoundMode::Truncate);
        }
        if (!t.DataMulta.IsEmpty())
            linhas.push_back("Cobrar multa de " + Amount(multa) + " para pagamento" +
                             (t.DataMulta == v ? std::string(" após o vencimento.") : " a partir de " + Date(t.DataMulta)));
        else
            linhas.push_back("Multa de " + Amount(multa) + " após o vencimento.");
    }
    if (!t.DataLimitePagto.IsEmpty()) {
        if (!v.IsEmpty() && t.DataLimitePagto > v)
            linhas.push_back("Não Receber após " + std::to_string(days(t.DataLimitePagto, v)) + " dias");
        else
            linhas.push_back("Não Receber após o Vencimento");
    }
}

RemessaDados DadosDoBoleto(const TQkBoleto& boleto) {
    const BancoRow& row = boleto.Banco().Row();
    const TQkCedente& c = boleto.Cedente();
    RemessaDados r;
    r.CODIGO_BACEN = PadLeft(std::to_string(row.numero), 3, '0');
    r.CEDENTE_CODIGO = c.CodigoCedente;
    r.CEDENTE_AGENCIA_NUMERO = c.Agencia();
    r.CEDENTE_AGENCIA_DIGITO = c.AgenciaDigito;
    r.CEDENTE_CONTA_NUMERO = c.Conta();
    r.CEDENTE_CONTA_DIGITO = c.ContaDigito;
    r.CONVENIO = c.Convenio;
    r.CODIGO_TRANSMISSAO = c.CodigoTransmissao;
    r.MODALIDADE = c.Modalidade;
    r.OPERACAO = c.Operacao;
    r.LAYOUT_REMESSA = boleto.LayoutRemessa == TQkLayoutRemessa::c240 ? "240" : "400";
    return r;
}

void ConfigureBoleto(TQkBoleto& boleto, const RemessaDados& salvos) {
    // the row as the form saves it, whoever wrote it
    RemessaDados r = Aparados(salvos);
    boleto.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(static_cast<int>(ParseInt(r.CODIGO_BACEN))));
    const BancoRow& row = boleto.Banco().Row();
    const bool c240 = EscreveCnab240(row, r.LAYOUT_REMESSA);
    boleto.LayoutRemessa = c240 ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
    r.LAYOUT_REMESSA = c240 ? "240" : "400";
    TQkCedente& c = boleto.Cedente();
    c.ResponEmissao = TQkResponEmissao::tbCliEmite;
    c.Nome = r.CEDENTE_NOME;
    const size_t digits = OnlyDigits(r.CEDENTE_DOCUMENTO).size();
    if (digits == 11) c.SetTipoInscricao(TQkPessoaCedente::pFisica);
    if (digits == 14) c.SetTipoInscricao(TQkPessoaCedente::pJuridica);
    c.SetCNPJCPF(r.CEDENTE_DOCUMENTO);
    // a value left in a column the bank does not ask (typed for another bank) stays out
    auto pedido = [&](CampoBanco campo) {
        return CampoDoBanco(row, campo) ? NoTamanhoDoBanco(row, campo, c240, ValorDoCampo(r, campo)) : std::string();
    };
    // a check digit typed "x" is the X its bank's files carry
    const auto digito = [](const std::string& d) { return d == "x" ? std::string("X") : d; };
    c.SetAgencia(r.CEDENTE_AGENCIA_NUMERO);
    // a posto (the column of the agency's digit) is a number: "003" is posto 03
    c.AgenciaDigito = digito(pedido(CampoBanco::Posto));
    c.SetConta(r.CEDENTE_CONTA_NUMERO);
    c.ContaDigito = digito(r.CEDENTE_CONTA_DIGITO);
    // the account stands for the code only where the bank's layout asks none; a code it needs is never
    // taken from another setting, and left blank the check refuses it
    const NecessidadeBanco* codigo = NecessidadeDoCampo(row, CampoBanco::CodigoCedente);
    const bool codigoPedido = codigo && codigo->obrigatorio && !(codigo->so240 && !c240);
    c.CodigoCedente = pedido(CampoBanco::CodigoCedente).empty() && !codigoPedido ? r.CEDENTE_CONTA_NUMERO
                                                                                 : pedido(CampoBanco::CodigoCedente);
    c.Modalidade = pedido(CampoBanco::Modalidade);
    // "1" where the bank may go without one; a bank that asks it gets none, and its layout refuses that
    // (Santander's barcode would name modalidade 001, a carteira it does not have)
    const NecessidadeBanco* modalidade = NecessidadeDoCampo(row, CampoBanco::Modalidade);
    // assigning the literal trips a false -Wrestrict in optimised builds
    if (c.Modalidade.empty() && !(modalidade && modalidade->obrigatorio)) c.Modalidade.assign(1, '1');
    c.Convenio = row.convenioNoCodigo ? c.CodigoCedente : pedido(CampoBanco::Convenio);
    c.CodigoTransmissao = pedido(CampoBanco::CodigoTransmissao);
    c.Operacao = pedido(CampoBanco::Operacao);
    c.Logradouro = r.CEDENTE_ENDERECO;
    c.NumeroRes = r.CEDENTE_ENDER_NUMERO;
    c.Complemento = r.CEDENTE_ENDER_COMPLEMENTO;
    c.Bairro = r.CEDENTE_ENDER_BAIRRO;
    c.CEP = r.CEDENTE_CEP;
    c.Cidade = r.CEDENTE_CIDADE;
    c.UF = r.CEDENTE_UF;
    c.CaracTitulo = TQkCaracTitulo::tcSimples;
    boleto.GuardarDadosDoBanco(std::move(r));
}

void ChecaDadosDoBanco(const TQkBoleto& boleto, const TQkTitulo& t, Correcao correcao) {
    // the settings as saved, not as the beneficiary holds them (padded, the account for a code)
    const std::optional<RemessaDados>& salvos = boleto.DadosDoBanco();
    ChecaDados(boleto.Banco().Row(), salvos ? *salvos : DadosDoBoleto(boleto), t,
               boleto.Banco().Layout().LarguraCodigoCedente(), correcao);
}

} // namespace qk::boleto
