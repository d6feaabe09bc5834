#pragma once

#include <QString>

// What each message of the engine's table means to a script: what sends it, and what the verbs
// GetSenderRef() and GetSourceRef() give back in its handler. What is not known for certain says so.
namespace coglang {

struct MessageInfo {
    const char* name; // lower case, as in the engine's table
    const char* sentWhen;
    const char* sender; // what GetSenderRef() gives
    const char* source; // what GetSourceRef() gives
};

// The message's description, looked up in lower case; nullptr for a name that is no message.
const MessageInfo* messageInfo(const QString& lowerName);

}
