#include "system/Exceptions.h"

String ErrorBoxText(const String& message) {
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') return message;
    return message + ".";
}
