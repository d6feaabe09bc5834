#pragma once

#include <QString>

namespace lsp {

// JSON-RPC and protocol error codes.
enum ErrorCode {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
    RequestFailed = -32803,
    RequestCancelled = -32800,
};

// Thrown by a handler to answer its request with an error.
struct ResponseError {
    int code;
    QString message;
};

}
