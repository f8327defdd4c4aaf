/*
 * Sends form fields to the online-order service and returns its answer. The address is read and
 * checked before anything is sent, so a missing or non-HTTPS setting raises without a request.
 * PostToOnlineOrders then builds the body, posts it and turns any status outside 200 to 299 into
 * an exception carrying the server's text.
 */
#include "registry/OnlineOrder.h"

#include <QByteArray>
#include <QUrl>

#include <stdexcept>

#include "app/Installation.h"
#include "platform/text/Strings.h"
#include "registry/RegistryCommon.h"

namespace qk::registry {

namespace {

// Works on UTF-8 bytes, so "ç" becomes "%C3%A7" and a "&" inside a value becomes "%26" instead of
// starting a new field.
std::string FormEncode(const std::string& text) {
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

}  // namespace

std::string OnlineOrderAddress() {
    std::string address = app::Installation::Load(Dm().BasePath).OnlineOrderAddress;
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (address.empty())
        throw std::runtime_error(
            "Endereço do sistema de PEDIDOS ONLINE não informado (ENDERECO_PEDIDOS_ONLINE em Instalacao.ini).");
    // Lower case serves the comparison only; the address is returned with its case as configured.
    if (!qk::StartsWith(qk::LowerCase(address), "https://"))
        throw std::runtime_error("O endereço do sistema de PEDIDOS ONLINE precisa usar HTTPS: " + address);
    return address;
}

std::string PostToOnlineOrders(const std::string& serviceClass, const FormFields& fields, const qk::HttpOptions& http) {
    const std::string url = OnlineOrderAddress() + "/pedidos/?class=" + serviceClass;
    std::string body;
    for (auto& [name, value] : fields) {
        if (!body.empty()) body += "&";
        body += FormEncode(name) + "=" + FormEncode(value);
    }
    qk::HttpClient client(http);
    auto answer = client.Send("POST", url, body, "application/x-www-form-urlencoded");
    if (answer.status < 200 || answer.status > 299)
        throw std::runtime_error("O sistema de PEDIDOS ONLINE respondeu com o código " + std::to_string(answer.status) +
                                 ":\r\n" + answer.body);
    return answer.body;
}

}  // namespace qk::registry
