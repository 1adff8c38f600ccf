/*
 * Fills in an HttpRequest for the plain GET and POST calls and hands it to the virtual Send.
 */
#include "engine/net/HttpClient.h"

namespace engine {

void HttpClient::Get(std::string url, double timeoutSeconds, HttpCompletion completion) {
    HttpRequest request;
    request.url = std::move(url);
    // WholeTimeout() then answers this same number; given zero or less it adds the connect and
    // read time-outs instead.
    request.connectTimeout = request.readTimeout = request.requestTimeout = timeoutSeconds;
    Send(std::move(request), std::move(completion));
}

void HttpClient::Post(std::string url, std::string body, std::string contentType, double timeoutSeconds,
                      HttpCompletion completion) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.connectTimeout = request.readTimeout = request.requestTimeout = timeoutSeconds;
    Send(std::move(request), std::move(completion));
}

}  // namespace engine
