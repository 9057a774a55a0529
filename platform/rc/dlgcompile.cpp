#include "dlgcompile.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <vector>

#include "win/winstyles.h"

namespace {

// The # operator takes the argument unexpanded, so the key is the name as written even where the
// constant is itself a macro, and key and value cannot drift apart.
#define VLMR_STYLE(name) {#name, static_cast<uint32_t>(name)}
// Window, extended, dialog and control styles share one table, so Style does not check that a flag
// suits the statement it appears in. A flag without an entry can still be given as a number.
const std::map<std::string, uint32_t> kStyles = {
    VLMR_STYLE(WS_OVERLAPPED), VLMR_STYLE(WS_POPUP), VLMR_STYLE(WS_CHILD), VLMR_STYLE(WS_MINIMIZE),
    VLMR_STYLE(WS_VISIBLE), VLMR_STYLE(WS_DISABLED), VLMR_STYLE(WS_CLIPSIBLINGS), VLMR_STYLE(WS_CLIPCHILDREN),
    VLMR_STYLE(WS_MAXIMIZE), VLMR_STYLE(WS_CAPTION), VLMR_STYLE(WS_BORDER), VLMR_STYLE(WS_DLGFRAME),
    VLMR_STYLE(WS_VSCROLL), VLMR_STYLE(WS_HSCROLL), VLMR_STYLE(WS_SYSMENU), VLMR_STYLE(WS_THICKFRAME),
    VLMR_STYLE(WS_GROUP), VLMR_STYLE(WS_TABSTOP), VLMR_STYLE(WS_MINIMIZEBOX), VLMR_STYLE(WS_MAXIMIZEBOX),
    VLMR_STYLE(WS_OVERLAPPEDWINDOW), VLMR_STYLE(WS_POPUPWINDOW),
    VLMR_STYLE(WS_EX_DLGMODALFRAME), VLMR_STYLE(WS_EX_NOPARENTNOTIFY), VLMR_STYLE(WS_EX_TOPMOST),
    VLMR_STYLE(WS_EX_TRANSPARENT), VLMR_STYLE(WS_EX_TOOLWINDOW), VLMR_STYLE(WS_EX_WINDOWEDGE),
    VLMR_STYLE(WS_EX_CLIENTEDGE), VLMR_STYLE(WS_EX_CONTROLPARENT), VLMR_STYLE(WS_EX_STATICEDGE),
    VLMR_STYLE(DS_ABSALIGN), VLMR_STYLE(DS_SYSMODAL), VLMR_STYLE(DS_3DLOOK), VLMR_STYLE(DS_FIXEDSYS),
    VLMR_STYLE(DS_NOFAILCREATE), VLMR_STYLE(DS_LOCALEDIT), VLMR_STYLE(DS_SETFONT), VLMR_STYLE(DS_MODALFRAME),
    VLMR_STYLE(DS_NOIDLEMSG), VLMR_STYLE(DS_SETFOREGROUND), VLMR_STYLE(DS_CONTROL), VLMR_STYLE(DS_CENTER),
    VLMR_STYLE(DS_CENTERMOUSE), VLMR_STYLE(DS_CONTEXTHELP), VLMR_STYLE(DS_SHELLFONT),
    VLMR_STYLE(SS_LEFT), VLMR_STYLE(SS_CENTER), VLMR_STYLE(SS_RIGHT), VLMR_STYLE(SS_ICON),
    VLMR_STYLE(SS_BLACKRECT), VLMR_STYLE(SS_GRAYRECT), VLMR_STYLE(SS_WHITERECT), VLMR_STYLE(SS_BLACKFRAME),
    VLMR_STYLE(SS_GRAYFRAME), VLMR_STYLE(SS_WHITEFRAME), VLMR_STYLE(SS_SIMPLE), VLMR_STYLE(SS_LEFTNOWORDWRAP),
    VLMR_STYLE(SS_OWNERDRAW), VLMR_STYLE(SS_BITMAP), VLMR_STYLE(SS_ETCHEDFRAME), VLMR_STYLE(SS_NOPREFIX),
    VLMR_STYLE(SS_NOTIFY), VLMR_STYLE(SS_CENTERIMAGE), VLMR_STYLE(SS_RIGHTJUST), VLMR_STYLE(SS_SUNKEN),
    VLMR_STYLE(SS_ENDELLIPSIS), VLMR_STYLE(SS_WORDELLIPSIS),
    VLMR_STYLE(BS_PUSHBUTTON), VLMR_STYLE(BS_DEFPUSHBUTTON), VLMR_STYLE(BS_CHECKBOX), VLMR_STYLE(BS_AUTOCHECKBOX),
    VLMR_STYLE(BS_RADIOBUTTON), VLMR_STYLE(BS_3STATE), VLMR_STYLE(BS_AUTO3STATE), VLMR_STYLE(BS_GROUPBOX),
    VLMR_STYLE(BS_AUTORADIOBUTTON), VLMR_STYLE(BS_OWNERDRAW), VLMR_STYLE(BS_LEFTTEXT), VLMR_STYLE(BS_LEFT),
    VLMR_STYLE(BS_RIGHT), VLMR_STYLE(BS_CENTER), VLMR_STYLE(BS_TOP), VLMR_STYLE(BS_BOTTOM), VLMR_STYLE(BS_VCENTER),
    VLMR_STYLE(BS_PUSHLIKE), VLMR_STYLE(BS_MULTILINE), VLMR_STYLE(BS_NOTIFY), VLMR_STYLE(BS_FLAT),
    VLMR_STYLE(ES_LEFT), VLMR_STYLE(ES_CENTER), VLMR_STYLE(ES_RIGHT), VLMR_STYLE(ES_MULTILINE),
    VLMR_STYLE(ES_UPPERCASE), VLMR_STYLE(ES_LOWERCASE), VLMR_STYLE(ES_PASSWORD), VLMR_STYLE(ES_AUTOVSCROLL),
    VLMR_STYLE(ES_AUTOHSCROLL), VLMR_STYLE(ES_NOHIDESEL), VLMR_STYLE(ES_READONLY), VLMR_STYLE(ES_WANTRETURN),
    VLMR_STYLE(ES_NUMBER),
};
#undef VLMR_STYLE

// Classes the template can name by number instead of by text. The lookup is case-sensitive:
// "BUTTON" is not found and is written out as a class name.
const std::map<std::string, uint16_t> kClassOrdinals = {
    {"Button", 0x80}, {"Edit", 0x81}, {"Static", 0x82}, {"ListBox", 0x83}, {"ScrollBar", 0x84}, {"ComboBox", 0x85},
};

// One CONTROL statement after checking. The statement has no operand for exStyle, so that field is
// written as zero.
struct Item {
    uint32_t style = 0, exStyle = 0, id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string className, text;
};

// Splits a line into words; a quoted text is one word, without its quotes, marked by a leading '"'.
bool Words(const std::string& line, std::vector<std::string>& out)
{
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '"') {
            // The opening quote stays as a mark and the closing one is dropped, so callers can
            // tell the text "8" from the number 8. They remove the mark with substr(1).
            std::string word = "\"";
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash makes the next character literal whatever it is, so \" does not end
                // the text and \n gives the letter n, not a line break.
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                word += line[i];
            }
            // The line ended inside the quotes; a text cannot run on to the next line.
            if (i == line.size())
                return false;
            ++i;
            out.push_back(word);
        } else {
            // A bare word ends only at a blank, so a quote in its middle is an ordinary character.
            // A text must therefore have a blank before it to be recognised.
            size_t end = line.find_first_of(" \t\r", i);
            end = end == std::string::npos ? line.size() : end;
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool Short(const std::string& word, const RcSymbols& symbols, int16_t& value)
{
    long v;
    if (!RcValue(word, symbols, v) || v < -32768 || v > 32767)
        return false;
    value = static_cast<int16_t>(v);
    return true;
}

// words[from..] joined as one style expression.
bool Style(const std::vector<std::string>& words, size_t from, const RcSymbols& symbols, uint32_t& style,
           uint32_t& removed)
{
    style = removed = 0;
    bool expectTerm = true, negate = false;
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "|") {
            if (expectTerm)
                return false;
            expectTerm = true;
            continue;
        }
        if (!expectTerm)
            return false;
        if (w == "NOT") {
            negate = true;
            continue;
        }
        uint32_t value;
        long number;
        auto it = kStyles.find(w);
        if (it != kStyles.end())
            value = it->second;
        else if (RcValue(w, symbols, number))
            value = static_cast<uint32_t>(number);
        else
            return false;
        (negate ? removed : style) |= value;
        negate = false;
        expectTerm = false;
    }
    return !expectTerm || words.size() == from;
}

// "A|B" written without spaces is split into its terms.
std::vector<std::string> SplitBars(const std::vector<std::string>& words)
{
    std::vector<std::string> out;
    for (const auto& w : words) {
        // Bars inside a quoted text belong to the text, so a caption such as "A|B" stays whole.
        if (!w.empty() && w[0] == '"') {
            out.push_back(w);
            continue;
        }
        size_t start = 0;
        for (size_t bar; (bar = w.find('|', start)) != std::string::npos; start = bar + 1) {
            // Empty pieces are dropped but each bar is kept: "A||B" becomes A, |, |, B, which
            // Style then refuses.
            if (bar > start)
                out.push_back(w.substr(start, bar - start));
            out.push_back("|");
        }
        if (start < w.size())
            out.push_back(w.substr(start));
    }
    return out;
}

// Writes the low byte first and drops anything above 16 bits, so callers must check the range of
// counts themselves.
void Put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// UTF-8 to zero-terminated UTF-16; bad bytes become U+FFFD.
void PutText(std::string& out, const std::string& utf8)
{
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes follow: 0xC3 >> 5 is 6, so one follows. A stray
        // continuation byte or an invalid lead gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The last continuation byte must lie inside the string; for a single byte the limit is
        // one higher, so that case always passes.
        bool ok = extra >= 0 && i + extra < utf8.size() + (extra ? 0 : 1);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            ok = (c >> 6) == 2;
            // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29
            // gives U+00E9.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = 0xFFFD;
            // Only the offending lead byte is consumed, so decoding resumes at the very next byte
            // and a valid character there is not lost.
            extra = 0;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            // Code points above 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            cp -= 0x10000;
            Put16(out, 0xD800 + (cp >> 10));
            Put16(out, 0xDC00 + (cp & 0x3FF));
        } else {
            Put16(out, cp);
        }
    }
    Put16(out, 0);
}

// Pads relative to the start of out, which is the template's own start because CompileDialog
// clears the buffer first.
void Align4(std::string& out)
{
    while (out.size() % 4)
        out += '\0';
}

}  // namespace

bool CompileDialog(const std::string& text, const RcSymbols& symbols, std::string& binary, std::string& error)
{
    std::string caption, face;
    uint32_t style = 0, exStyle = 0, removed = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    long points = 0;
    bool sized = false;
    std::vector<Item> items;
    std::istringstream in(text);
    std::string line;
    auto fail = [&](int lineNo, const std::string& what) {
        error = std::to_string(lineNo) + ": " + what;
        return false;
    };
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        std::vector<std::string> raw;
        if (!Words(line, raw))
            return fail(lineNo, "unclosed text");
        if (raw.empty() || raw[0][0] == '#')
            continue;
        const std::vector<std::string> w = SplitBars(raw);
        const std::string& key = w[0];
        if (key == "CAPTION") {
            if (w.size() != 2 || w[1][0] != '"')
                return fail(lineNo, "expected CAPTION \"TEXT\"");
            caption = w[1].substr(1);
        } else if (key == "STYLE" || key == "EXSTYLE") {
            if (!Style(w, 1, symbols, key == "STYLE" ? style : exStyle, removed) || w.size() < 2)
                return fail(lineNo, "unknown style");
        } else if (key == "FONT") {
            if (w.size() != 3 || !RcValue(w[1], symbols, points) || points <= 0 || points > 72 || w[2][0] != '"')
                return fail(lineNo, "expected FONT POINTS \"FACE\"");
            face = w[2].substr(1);
        } else if (key == "SIZE") {
            if (w.size() != 3 || !Short(w[1], symbols, cx) || !Short(w[2], symbols, cy) || cx < 0 || cy < 0)
                return fail(lineNo, "expected SIZE CX CY");
            sized = true;
        } else if (key == "POSITION") {
            if (w.size() != 3 || !Short(w[1], symbols, x) || !Short(w[2], symbols, y))
                return fail(lineNo, "expected POSITION X Y");
        } else if (key == "CONTROL") {
            Item item;
            long id;
            if (w.size() < 8 || w[1][0] == '"' || !RcValue(w[2], symbols, id) || w[3][0] != '"' ||
                !Short(w[4], symbols, item.x) || !Short(w[5], symbols, item.y) || !Short(w[6], symbols, item.cx) ||
                !Short(w[7], symbols, item.cy) || id < -1 || id > 0xFFFF)
                return fail(lineNo, "expected CONTROL CLASS ID \"TEXT\" X Y CX CY [STYLE]");
            uint32_t notStyle = 0;
            if (!Style(w, 8, symbols, item.style, notStyle))
                return fail(lineNo, "unknown style");
            item.style = (item.style | WS_CHILD | WS_VISIBLE) & ~notStyle;
            item.id = static_cast<uint32_t>(id);
            item.className = w[1];
            item.text = w[3].substr(1);
            items.push_back(item);
        } else {
            return fail(lineNo, "unknown statement " + key);
        }
    }
    if (!sized)
        return fail(0, "no SIZE");
    if (items.size() > 0xFFFF)
        return fail(0, "too many controls");
    if (!face.empty())
        style |= DS_SETFONT;
    else
        style &= ~static_cast<uint32_t>(DS_SETFONT);
    style &= ~removed;
    binary.clear();
    Put16(binary, 1);
    Put16(binary, 0xFFFF);
    Put32(binary, 0);
    Put32(binary, exStyle);
    Put32(binary, style);
    Put16(binary, static_cast<uint32_t>(items.size()));
    for (int16_t v : {x, y, cx, cy})
        Put16(binary, static_cast<uint16_t>(v));
    Put16(binary, 0);  // no menu
    Put16(binary, 0);  // the dialog class
    PutText(binary, caption);
    if (style & DS_SETFONT) {
        Put16(binary, static_cast<uint32_t>(points));
        Put16(binary, 400);
        binary += '\0';  // not italic
        binary += '\1';  // default character set
        PutText(binary, face);
    }
    for (const Item& item : items) {
        Align4(binary);
        Put32(binary, 0);
        Put32(binary, item.exStyle);
        Put32(binary, item.style);
        for (int16_t v : {item.x, item.y, item.cx, item.cy})
            Put16(binary, static_cast<uint16_t>(v));
        Put32(binary, item.id);
        auto ordinal = kClassOrdinals.find(item.className);
        if (ordinal != kClassOrdinals.end()) {
            Put16(binary, 0xFFFF);
            Put16(binary, ordinal->second);
        } else {
            PutText(binary, item.className);
        }
        PutText(binary, item.text);
        Put16(binary, 0);  // no creation data
    }
    return true;
}
