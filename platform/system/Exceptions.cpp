/*
 * Decides whether an error message still needs its full stop, and adds it.
 */
#include "system/Exceptions.h"

bool TakesFullStop(std::string_view message) {
    // Unsigned, so that the last byte of a UTF-8 letter counts as above '.'.
    return !message.empty() && static_cast<unsigned char>(message.back()) > '.';
}

String ErrorBoxText(const String& message) {
    return TakesFullStop(message) ? message + "." : message;
}
