#include "platform/host/posix/dos_mask.h"

#include "platform/host/posix/dos_names.h"

namespace qv {

namespace {

// Copies one field of text into out, upper-cased, "*" filling the rest with
// "?"; answers how many bytes of text belonged to the field.
std::size_t fillField(std::string_view text, char* out, std::size_t width) {
    std::size_t used = 0;
    std::size_t filled = 0;
    for (; used < text.size() && text[used] != '.'; ++used) {
        if (filled == width) {
            // Going on without storing keeps counting bytes, so parseFields still finds the dot
            // behind an overlong base.
            continue;  // DOS drops what does not fit
        }
        if (text[used] == '*') {
            while (filled < width) {
                out[filled++] = '?';
            }
        } else {
            out[filled++] = upperDosChar(text[used]);
        }
    }
    return used;
}

DosFields parseFields(std::string_view text) {
    DosFields fields;
    fields.fill(' ');
    // Taken as ordinary text, both would have an empty base and come out without their dots.
    if (text == "." || text == "..") {
        for (std::size_t i = 0; i < text.size(); ++i) {
            fields[i] = '.';
        }
        return fields;
    }
    const std::size_t used = fillField(text, fields.data(), 8);
    // The dot itself is skipped; a second dot would end the extension.
    if (used < text.size()) {
        fillField(text.substr(used + 1), fields.data() + 8, 3);
    }
    return fields;
}

}  // namespace

DosFields fieldsOfName(std::string_view dosName) {
    return parseFields(dosName);
}

DosFields fieldsOfMask(std::string_view mask) {
    return parseFields(mask);
}

bool maskMatches(const DosFields& mask, std::string_view dosName) {
    return fieldsMatch(mask, fieldsOfName(dosName));
}

bool fieldsMatch(const DosFields& mask, const DosFields& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (mask[i] != '?' && mask[i] != name[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace qv
