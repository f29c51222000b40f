/*
 * Turns marked-up text into styled runs and places those runs on lines, wrapping at a given width.
 * Parse keeps a stack of nested styles and yields runs; Layout cuts these into words at spaces and
 * newlines and appends them to the current line as spans. Text is measured with one font and
 * scaled, so positions and widths are in the units of the style sizes. Layout returns at least one
 * line, so empty text still has a height.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>

#include "engine/render/Font.h"

namespace vb {

std::vector<TextLayout::Run> TextLayout::Parse(std::string_view text, float size, bool rich) {
    std::vector<Run> runs;
    Style base;
    base.size = size;
    // Holds one style more than open holds tags. The base style at the bottom is never removed, so
    // stack.back() is always there to read.
    std::vector<Style> stack{base};
    std::vector<char> open;  // which tag each stacked style came from: c, b, s, i
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        // Neighbouring pieces of equal style become one run, so an italic tag, which changes no
        // style field, does not split the text.
        if (!runs.empty() && runs.back().style == stack.back()) runs.back().text += s;
        else runs.push_back({std::string(s), stack.back()});
    };
    // Closes the innermost open tag of this kind and whatever was opened after it: with bold and
    // then colour open, closing bold ends the colour too. False means no such tag was open.
    auto close = [&](char kind) {
        for (size_t i = open.size(); i-- > 0;)
            if (open[i] == kind) {
                open.erase(open.begin() + static_cast<long>(i), open.end());
                stack.resize(open.size() + 1);
                return true;
            }
        return false;
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = rich ? text.find('<', i) : std::string_view::npos;
        if (lt == std::string_view::npos) {
            emit(text.substr(i));
            break;
        }
        emit(text.substr(i, lt - i));
        size_t gt = text.find('>', lt);
        if (gt == std::string_view::npos) {
            // With no closing bracket left, the rest is ordinary text, the opening bracket
            // included.
            emit(text.substr(lt));
            break;
        }
        std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        // Starting from the style in force makes nested tags add up: a size set inside bold stays
        // bold.
        Style s = stack.back();
        bool ok = true;
        if (tag == "b") {
            s.bold = true;
            stack.push_back(s);
            open.push_back('b');
        } else if (tag == "i") {
            stack.push_back(s);
            open.push_back('i');
        } else if (tag.substr(0, 6) == "color=") {
            std::string value(tag.substr(6));
            // Quotes around the value are optional; the length test keeps a lone quote mark from
            // counting as a pair.
            if (value.size() > 1 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            Color c;
            if (Color::TryParseHtml(value.c_str(), c)) {
                s.hasColor = true;
                s.color = c;
                stack.push_back(s);
                open.push_back('c');
            } else {
                ok = false;
            }
        } else if (tag.substr(0, 5) == "size=") {
            float v = 0;
            auto sv = tag.substr(5);
            auto r = std::from_chars(sv.data(), sv.data() + sv.size(), v);
            // The number must fill the whole value and be positive, so 20 is accepted while 20px
            // and 0 are not.
            if (r.ec == std::errc() && r.ptr == sv.data() + sv.size() && v > 0) {
                s.size = v;
                stack.push_back(s);
                open.push_back('s');
            } else {
                ok = false;
            }
        } else if (tag == "/b") {
            ok = close('b');
        } else if (tag == "/i") {
            ok = close('i');
        } else if (tag == "/color") {
            ok = close('c');
        } else if (tag == "/size") {
            ok = close('s');
        } else {
            ok = false;
        }
        // Unknown, malformed or unmatched tags are shown as written, in the style in force.
        if (!ok) emit(text.substr(lt, gt - lt + 1));
        i = gt + 1;
    }
    return runs;
}

// Tags that Parse refuses stay in the result. The size of 14 has no bearing on the text returned.
std::string TextLayout::PlainText(std::string_view text, bool rich) {
    std::string out;
    for (auto& r : Parse(text, 14, rich)) out += r.text;
    return out;
}

TextLayout::Result TextLayout::Layout(const std::vector<Run>& runs, float wrapWidth, float lineSpacing,
                                      const Font& measure) {
    const float ref = measure.pixelHeight();
    // Scales from the measuring font's pixel height: a string 128 wide at height 64 is 32 wide at
    // size 16.
    auto width = [&](std::string_view s, float size) { return measure.MeasureWidth(s) * size / ref; };
    auto ascent = [&](float size) { return measure.ascent() * size / ref; };
    // Line spacing stretches the line height but not the ascent, so extra spacing falls below the
    // baseline.
    auto advance = [&](float size) { return measure.lineHeight() * size / ref * lineSpacing; };
    // Gives lines without spans a height: the first run's size, or 14 when there are no runs.
    float baseSize = runs.empty() ? 14.0f : runs.front().style.size;

    Result result;
    result.lines.emplace_back();
    // Looked up anew at each use, since adding a line may move the others and leave an older
    // reference dangling.
    auto line = [&]() -> Line& { return result.lines.back(); };
    // The pen over the text of the current line's last span: text added to that span is measured on
    // from there instead of measuring the whole span again (the same sum, in the same order).
    Font::Pen tail;
    auto pen = [&](std::string_view s) {
        Font::Pen p;
        measure.Advance(p, s);
        return p;
    };
    // `own`: the pen over s alone when the caller has it already.
    auto append = [&](std::string_view s, const Style& st, const Font::Pen* own = nullptr) {
        // The tail pen has to match the current line's last span. After newLine it is out of date,
        // but the new line has no spans, so the else branch sets it before it is read.
        Line& l = line();
        if (!l.spans.empty() && l.spans.back().style == st) {
            l.spans.back().text += s;
            measure.Advance(tail, s);
            l.spans.back().width = tail.x * st.size / ref;
            l.width = l.spans.back().x + l.spans.back().width;
        } else {
            tail = own ? *own : pen(s);
            float w = tail.x * st.size / ref;
            l.spans.push_back({std::string(s), st, l.width, w});
            l.width += w;
        }
    };
    // Used just before a word wraps, so that spaces at the break do not widen the line and shift
    // centred or right-aligned text. Spaces before an explicit newline keep their width.
    auto trimTrailingSpaces = [&]() {
        Line& l = line();
        while (!l.spans.empty()) {
            Span& p = l.spans.back();
            size_t end = p.text.find_last_not_of(' ');
            if (end == std::string::npos) {
                l.spans.pop_back();
                continue;
            }
            p.text.erase(end + 1);
            tail = pen(p.text);
            p.width = tail.x * p.style.size / ref;
            break;
        }
        l.width = l.spans.empty() ? 0 : l.spans.back().x + l.spans.back().width;
    };
    auto newLine = [&]() { result.lines.emplace_back(); };

    // Words may span runs ("<b>Dun</b>k"): collect a word's parts before placing it.
    struct Part {
        std::string text;
        // Points into the caller's runs, which stay in place for the whole layout.
        const Style* style;
    };
    std::vector<Part> word;
    std::vector<Font::Pen> wordPens;
    bool wrappedLine = false;
    auto placeWord = [&]() {
        if (word.empty()) return;
        float w = 0;
        wordPens.clear();
        for (auto& p : word) {
            wordPens.push_back(pen(p.text));
            w += wordPens.back().x * p.style->size / ref;
        }
        // Moves the whole word down if it would overflow: at a wrap width of 100, a line of 70 and
        // a word of 40 force a new line. A line of zero width is not left behind, and a wrap width
        // of 0 turns wrapping off.
        if (wrapWidth > 0 && line().width > 0 && line().width + w > wrapWidth + 0.01f) {
            trimTrailingSpaces();
            newLine();
            wrappedLine = true;
        }
        for (size_t k = 0; k < word.size(); ++k) {
            const Part& p = word[k];
            // Tested again for each part, as a word can be too wide even for a line of its own.
            if (wrapWidth > 0 && wordPens[k].x * p.style->size / ref + line().width > wrapWidth + 0.01f) {
                // Longer than a line: break between characters.
                size_t i = 0;
                while (i < p.text.size()) {
                    size_t start = i;
                    // Steps over a whole code point, so a multi-byte character is not cut in two.
                    Font::NextCodepoint(p.text, i);
                    std::string_view ch(p.text.data() + start, i - start);
                    // The first character on a line is placed even when wider than the limit;
                    // without the width test a blank line would come before it.
                    if (line().width > 0 && line().width + width(ch, p.style->size) > wrapWidth + 0.01f) {
                        newLine();
                        wrappedLine = true;
                    }
                    append(ch, *p.style);
                }
            } else {
                append(p.text, *p.style, &wordPens[k]);
            }
        }
        word.clear();
    };

    for (const Run& run : runs) {
        const std::string& t = run.text;
        size_t i = 0;
        while (i < t.size()) {
            // Spaces and newlines are the only breaks; a tab counts as part of a word.
            char c = t[i];
            if (c == '\n') {
                placeWord();
                newLine();
                // Cleared so that spaces after an explicit newline are kept as indentation.
                wrappedLine = false;
                ++i;
            } else if (c == ' ') {
                placeWord();
                size_t end = t.find_first_not_of(' ', i);
                if (end == std::string::npos) end = t.size();
                // A wrapped line does not start with the spaces that ended the previous one.
                if (!(wrappedLine && line().width == 0)) append(std::string_view(t).substr(i, end - i), run.style);
                i = end;
            } else {
                size_t end = t.find_first_of(" \n", i);
                if (end == std::string::npos) end = t.size();
                // Held back, not placed, because the next run may continue the same word.
                word.push_back({t.substr(i, end - i), &run.style});
                i = end;
            }
        }
    }
    // The last word may have no space or newline after it to trigger its placing.
    placeWord();

    for (Line& l : result.lines) {
        float size = baseSize;
        if (!l.spans.empty()) {
            // The largest span sets the line's height and ascent: sizes 14 and 30 together give a
            // line for 30.
            size = 0;
            for (auto& p : l.spans) size = std::max(size, p.style.size);
        }
        l.ascent = ascent(size);
        l.height = advance(size);
        result.width = std::max(result.width, l.width);
        result.height += l.height;
    }
    return result;
}

}  // namespace vb
