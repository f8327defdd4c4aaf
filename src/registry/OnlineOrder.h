#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"

namespace qk::registry {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Posts the fields as a URL-encoded HTML form to the online-order service:
// its base address (an HTTPS installation setting) + "/pedidos/?class=" +
// the service class. The answer's text comes back as the server wrote it.
std::string PostToOnlineOrders(const std::string& serviceClass, const FormFields& fields,
                               const qk::HttpOptions& http = {});

// The base address as the installation holds it, refused when it is not HTTPS.
std::string OnlineOrderAddress();

}  // namespace qk::registry
