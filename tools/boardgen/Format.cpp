// The committed text of generated content (BoardGen.h: FormatContent).
#include "BoardGen.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace boardgen {

namespace {

// Turns a JSON document into text with one fixed layout, keeping members in document order.
// FormatContent starts Write at column zero. Write asks Compact for the one-line form and breaks a
// container over several lines only when that form passes the width, then recurses into its
// members. Numbers reach the output through Number on either path.
constexpr std::size_t kLineWidth = 120;

std::string Number(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) return value.dump();
    double v = value.get<double>();
    // The fixed point stops the zero trimming: 2.5 goes from "2.5000" to "2.5", and 10.0 from
    // "10.0000" through "10." to "10".
    std::string text = fmt::format("{:.4f}", v);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0.0000" and trims to "-0".
    if (text == "-0") text = "0";
    return text;
}

std::string Compact(const nlohmann::ordered_json& value) {
    if (value.is_number()) return Number(value);
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Compact(value[i]);
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            // Dumping the key as a JSON string supplies its quotes and escapes.
            out += (first ? "" : ", ") + nlohmann::ordered_json(key).dump() + ": " + Compact(member);
            first = false;
        }
        return out + "}";
    }
    return value.dump();
}

// `value` at `indent`, after `lead` characters already on its line.
void Write(const nlohmann::ordered_json& value, std::size_t indent, std::size_t lead, std::string& out) {
    std::string compact = Compact(value);
    bool container = value.is_array() || value.is_object();
    // Scalars and empty containers stay on one line at any length. A following comma is not
    // counted, so a line can reach 121 characters.
    if (!container || value.empty() || lead + compact.size() <= kLineWidth) {
        out += compact;
        return;
    }
    const std::string inner(indent + 2, ' ');
    out += value.is_array() ? "[\n" : "{\n";
    bool first = true;
    if (value.is_array()) {
        for (const auto& element : value) {
            out += (first ? "" : ",\n") + inner;
            Write(element, indent + 2, inner.size(), out);
            first = false;
        }
    } else {
        for (const auto& [key, member] : value.items()) {
            std::string head = nlohmann::ordered_json(key).dump() + ": ";
            out += (first ? "" : ",\n") + inner + head;
            // The key shares the line with its value, so it counts toward the width.
            Write(member, indent + 2, inner.size() + head.size(), out);
            first = false;
        }
    }
    out += "\n" + std::string(indent, ' ') + (value.is_array() ? "]" : "}");
}

}  // namespace

std::string FormatContent(const nlohmann::ordered_json& document) {
    std::string out;
    Write(document, 0, 0, out);
    return out + "\n";
}

}  // namespace boardgen
