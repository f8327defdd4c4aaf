/*
 * Sets up the web service's OpenSSL transport and copies a bank's answer.
 */
#include "boleto/WebService.h"

#include <stdexcept>

namespace qk::boleto {

TQkWebService::TQkWebService() { setSSLHttpLib(httpOpenSSL); }

void TQkWebService::Enviar() { throw std::runtime_error("Método Enviar não implementado no QkBoleto!"); }

void TRetEnvio::Assign(const TRetEnvio& o) {
    CodRetorno = o.CodRetorno;
    OriRetorno = o.OriRetorno;
    MsgRetorno = o.MsgRetorno;
    JSON = o.JSON;
    HTTPResultCode = o.HTTPResultCode;
    Header.Assign(o.Header);
    DadosRet.Assign(o.DadosRet);
    // Rejections are appended after those already held; the list is not cleared first.
    for (const TRejeicao& r : o.ListaRejeicao) NewRejeicao() = r;
}

} // namespace qk::boleto
