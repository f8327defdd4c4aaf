/*
 * Specialises the TQkBancoUnicredRS class for bank 136, with its own identity, field sizes and
 * layout versions, and a nosso número printed with its digit after a hyphen.
 */
#include "boleto/banks/BancoUnicredES.h"

#include "boleto/Boleto.h"

namespace qk::boleto {

// The base constructor runs first, so the values assigned here replace those it set.
TQkBancoUnicredES::TQkBancoUnicredES(TQkBanco& owner) : TQkBancoUnicredRS(owner) {
    Numero = 136;
    Digito = 8;
    Nome = "UNICRED DO BRASIL";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 10;
    TamanhoCarteira = 2;
    IdentificacaoSistema = "000";
    CodigosMoraAceitos = "125";
    MultiplicadorFinalNN = 9;
    LayoutVersaoArquivo = 85;
    LayoutVersaoLote = 44;
}

// The digit is over the number alone, without the carteira.
std::string TQkBancoUnicredES::BaseDigitoNossoNumero(const TQkTitulo& t) { return t.NossoNumero(); }

std::string TQkBancoUnicredES::TextoNossoNumero(const TQkTitulo& t) {
    return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

} // namespace qk::boleto
