/*
 * Renders a small HTML subset in one widget: b, i and u switch styles, font with color, size and
 * face nests, ind x moves the pen to a pixel column, br and line ends break lines, and a few
 * entities are decoded, while any other tag is dropped. setHTMLText parses the markup into styled
 * pieces, then invalidate drops the cached layout. layout rebuilds it on demand into lines of
 * positioned runs, which painting, sizing and the text forms all read. With eliding on, a line too
 * wide is cut at the right edge, and CutTextHint puts the whole text into the tooltip.
 */
#include "components/htmlabel.h"

#include "components/elidinglabel.h"
#include "platform/application.h"
#include "platform/hints.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStringView>

#include <algorithm>

namespace {

// Only ASCII letters start a tag name; readTag allows digits after the first, so h1 is a name and
// "<1" is text.
bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The attributes of a tag, names in lower case.
struct Tag {
    // Set by a '/' right after '<'; attribute names are lower-cased, values kept as written.
    bool closing = false;
    QString name;
    QList<QPair<QString, QString>> attrs;

    QString attr(const char *n) const
    {
        for (const auto &a : attrs)
            if (a.first == QLatin1String(n))
                return a.second;
        return QString();
    }
    // Tells an attribute given empty from a missing one, for which attr also returns an empty
    // string.
    bool has(const char *n) const
    {
        for (const auto &a : attrs)
            if (a.first == QLatin1String(n))
                return true;
        return false;
    }
};

// Reads the tag that starts at html[pos] ('<'); returns the position after its
// '>' or -1 when this '<' does not start a tag (it is then ordinary text).
int readTag(const QString &html, int pos, Tag &tag)
{
    const int n = int(html.size());
    int i = pos + 1;
    if (i < n && html[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const int nameStart = i;
    while (i < n && (isNameChar(html[i]) || (i > nameStart && html[i].isDigit())))
        ++i;
    // A '<' not followed by a letter, after an optional '/', is no tag: "a < b" stays text.
    if (i == nameStart)
        return -1;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    // Reads attributes up to '>'; a stray '/' is skipped, so "<br/>" reads as br. Example: <font
    // color="red" size=12> gives font with color=red and size=12.
    for (;;) {
        while (i < n && html[i].isSpace())
            ++i;
        // Input that ends before '>' turns the whole '<' back into ordinary text.
        if (i >= n)
            return -1;
        if (html[i] == QLatin1Char('>'))
            return i + 1;
        if (html[i] == QLatin1Char('/')) {
            ++i;
            continue;
        }
        const int an = i;
        while (i < n && !html[i].isSpace() && html[i] != QLatin1Char('=') && html[i] != QLatin1Char('>'))
            ++i;
        QString name = html.mid(an, i - an).toLower();
        QString value;
        while (i < n && html[i].isSpace())
            ++i;
        if (i < n && html[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && html[i].isSpace())
                ++i;
            if (i < n && (html[i] == QLatin1Char('"') || html[i] == QLatin1Char('\''))) {
                const QChar q = html[i];
                const int end = int(html.indexOf(q, i + 1));
                // An unclosed quote also turns the tag back into text.
                if (end < 0)
                    return -1;
                value = html.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const int vs = i;
                while (i < n && !html[i].isSpace() && html[i] != QLatin1Char('>'))
                    ++i;
                value = html.mid(vs, i - vs);
            }
        }
        // An '=' with no name before it reads a value that is then dropped.
        if (!name.isEmpty())
            tag.attrs.append({name, value});
    }
}

// Decodes the entity at html[pos] ('&') into out; returns the position after
// it, or -1 when it is no entity we know (the '&' then stands for itself).
int readEntity(const QString &html, int pos, QString &out)
{
    const int semi = int(html.indexOf(QLatin1Char(';'), pos + 1));
    // The ';' must come at most ten characters after the '&' (for "&amp;" it is four), so a lone
    // '&' in long text is not taken as the start of an entity.
    if (semi < 0 || semi - pos > 10)
        return -1;
    const QString name = html.mid(pos + 1, semi - pos - 1);
    // "&#65;" is decimal and "&#x41;" hexadecimal; zero, values past U+10FFFF, surrogate code
    // points and unreadable digits are refused, so the '&' stays text.
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        uint code = 0;
        if (name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X')))
            code = name.mid(2).toUInt(&ok, 16);
        else
            code = name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return -1;
        const char32_t c = char32_t(code);
        out += QString::fromUcs4(&c, 1);
        return semi + 1;
    }
    static const struct {
        const char *name;
        char16_t ch;
    } known[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'}};
    // Named entities match without regard to case, so "&AMP;" reads as '&'.
    const QString lower = name.toLower();
    for (const auto &k : known)
        if (lower == QLatin1String(k.name)) {
            out += QChar(k.ch);
            return semi + 1;
        }
    return -1;
}

QColor parseColor(QString v)
{
    v = v.trimmed();
    // Example: "clRed" becomes "Red" before QColor::fromString reads it.
    if (v.startsWith(QLatin1String("cl"), Qt::CaseInsensitive) && v.size() > 2)
        v = v.mid(2); // colour names with the "cl" prefix: clRed, clWhite ...
    QColor c = QColor::fromString(v);
    // A bare six-digit hex value such as "ff8000" is retried with '#' in front; a value still
    // invalid leaves the enclosing colour in parse.
    if (!c.isValid() && !v.startsWith(QLatin1Char('#')) && v.size() == 6)
        c = QColor::fromString(QLatin1Char('#') + v);
    return c;
}

} // namespace

THTMLabel::THTMLabel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
}

void THTMLabel::setHTMLText(const QString &html)
{
    // The same markup again is neither parsed nor laid out anew.
    if (html == m_html)
        return;
    m_html = html;
    parse();
    invalidate();
}

void THTMLabel::setTransparent(bool on)
{
    if (on == m_transparent)
        return;
    m_transparent = on;
    update();
}

void THTMLabel::setColor(const QColor &c)
{
    m_color = c;
    update();
}

void THTMLabel::setFontColor(const QColor &c)
{
    m_fontColor = c;
    update();
}

void THTMLabel::setAutoSizing(AutoSizeType a)
{
    m_autoSize = a;
    applyAutoSize();
}

void THTMLabel::setElide(bool on)
{
    if (on == m_elide)
        return;
    m_elide = on;
    updateHint();
    update();
}

// Without eliding the content may overflow, and the hint never holds the whole text.
bool THTMLabel::elided() const
{
    return m_elide && contentSize().width() > width();
}

void THTMLabel::updateHint()
{
    m_hint.show(this, elided(), spacedText());
}

void THTMLabel::parse()
{
    // Each Text piece has one style: flush closes the pending text before any tag that changes the
    // style.
    m_pieces.clear();
    struct FontState {
        QColor color;
        int pointSize = 0;
        QString face;
    };
    // The bottom state has no colour, size 0 and no face, meaning the widget's own font and text
    // colour; </font> never pops it, so extra closing tags do no harm.
    QList<FontState> fonts{FontState{}};
    bool bold = false, italic = false, underline = false;
    QString text;

    auto flush = [&] {
        if (text.isEmpty())
            return;
        Piece p;
        p.kind = Piece::Text;
        p.text = text;
        p.bold = bold;
        p.italic = italic;
        p.underline = underline;
        p.color = fonts.last().color;
        p.pointSize = fonts.last().pointSize;
        p.face = fonts.last().face;
        m_pieces.append(p);
        text.clear();
    };
    auto lineBreak = [&] {
        flush();
        Piece p;
        p.kind = Piece::Break;
        m_pieces.append(p);
    };

    const int n = int(m_html.size());
    for (int i = 0; i < n;) {
        const QChar c = m_html[i];
        if (c == QLatin1Char('<')) {
            Tag tag;
            const int next = readTag(m_html, i, tag);
            if (next < 0) {
                text += c;
                ++i;
                continue;
            }
            i = next;
            const QString &t = tag.name;
            // b, i and u are flags, not counts: </b> ends bold even inside two nested <b>.
            if (t == QLatin1String("b") || t == QLatin1String("i") || t == QLatin1String("u")) {
                flush();
                bool &flag = t == QLatin1String("b") ? bold : t == QLatin1String("i") ? italic : underline;
                flag = !tag.closing;
            } else if (t == QLatin1String("font")) {
                flush();
                if (tag.closing) {
                    if (fonts.size() > 1)
                        fonts.removeLast();
                } else {
                    FontState f = fonts.last();
                    if (tag.has("color")) {
                        const QColor col = parseColor(tag.attr("color"));
                        if (col.isValid())
                            f.color = col;
                    }
                    if (tag.has("size")) {
                        bool ok = false;
                        const int size = tag.attr("size").trimmed().toInt(&ok);
                        // Sizes outside 1 to 400 points, or not numbers, keep the size of the
                        // enclosing font.
                        if (ok && size > 0 && size <= 400)
                            f.pointSize = size;
                    }
                    if (tag.has("face") && !tag.attr("face").trimmed().isEmpty())
                        f.face = tag.attr("face").trimmed();
                    fonts.append(f);
                }
            } else if (t == QLatin1String("ind") && !tag.closing) {
                flush();
                bool ok = false;
                const int x = tag.attr("x").trimmed().toInt(&ok);
                Piece p;
                p.kind = Piece::Indent;
                // A missing or unreadable x moves the pen to column 0; </ind> does nothing.
                p.x = ok ? std::clamp(x, 0, 100000) : 0;
                m_pieces.append(p);
            } else if (t == QLatin1String("br")) {
                // There is no closing check here, so </br> breaks a line too.
                lineBreak();
            }
            // Other tags are left out.
        } else if (c == QLatin1Char('&')) {
            const int next = readEntity(m_html, i, text);
            if (next < 0) {
                text += c;
                ++i;
            } else {
                i = next;
            }
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lineBreak();
            // CR LF counts as one break; a lone CR or LF is one as well.
            i += (c == QLatin1Char('\r') && i + 1 < n && m_html[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        } else {
            // Tabs become single spaces; other spaces are kept as written.
            text += c == QLatin1Char('\t') ? QLatin1Char(' ') : c;
            ++i;
        }
    }
    flush();
}

void THTMLabel::layout() const
{
    // Each reader (contentSize, runs, plainText, spacedText) calls layout first; only invalidate
    // resets m_laidOut.
    if (m_laidOut)
        return;
    m_lines.clear();
    const QFont base = font();
    Line line;
    int x = 0;
    auto endLine = [&] {
        int ascent = 0, descent = 0;
        for (const Run &r : line.runs) {
            const QFontMetrics fm(r.font);
            ascent = std::max(ascent, fm.ascent());
            descent = std::max(descent, fm.descent());
        }
        // An empty line, from a br or an empty label, still takes the height of the widget's font.
        if (line.runs.isEmpty()) {
            const QFontMetrics fm(base);
            ascent = fm.ascent();
            descent = fm.descent();
        }
        line.top = m_lines.isEmpty() ? 0 : m_lines.last().top + m_lines.last().height;
        line.height = ascent + descent;
        line.width = std::max(line.width, x);
        for (Run &r : line.runs) {
            r.top = line.top;
            r.baseline = line.top + ascent;
        }
        m_lines.append(line);
        line = Line();
        x = 0;
    };
    for (const Piece &p : m_pieces) {
        switch (p.kind) {
        case Piece::Break:
            endLine();
            break;
        case Piece::Indent:
            // The indent sets the pen absolutely, so it may also move left and overlap earlier
            // runs; it widens the line even with no text after it.
            x = p.x;
            line.width = std::max(line.width, x);
            break;
        case Piece::Text: {
            QFont f = base;
            if (p.bold)
                f.setBold(true);
            if (p.italic)
                f.setItalic(true);
            if (p.underline)
                f.setUnderline(true);
            if (p.pointSize > 0)
                f.setPointSize(p.pointSize);
            if (!p.face.isEmpty())
                f.setFamily(p.face);
            Run r;
            r.text = p.text;
            // The index this line gets once endLine appends it.
            r.line = int(m_lines.size());
            r.x = x;
            r.width = QFontMetrics(f).horizontalAdvance(p.text);
            r.font = f;
            r.color = p.color;
            x += r.width;
            line.width = std::max(line.width, x);
            line.runs.append(r);
            break;
        }
        }
    }
    // The last line is always ended, so m_lines holds at least one line when last() is read below.
    endLine();
    int w = 0;
    for (const Line &l : m_lines)
        w = std::max(w, l.width);
    m_content = QSize(w, m_lines.last().top + m_lines.last().height);
    m_laidOut = true;
}

void THTMLabel::invalidate()
{
    // Marked stale first, so that sizeHint, the auto size and the elided test in updateHint all
    // read the new content.
    m_laidOut = false;
    updateGeometry();
    applyAutoSize();
    if (m_elide)
        updateHint();
    update();
}

void THTMLabel::applyAutoSize()
{
    // Only the chosen dimensions follow the content. Example: Horizontal with content 120×30 and
    // size 80×40 resizes to 120×40.
    if (m_autoSize == AutoSizeType::None)
        return;
    const QSize c = contentSize();
    QSize s = size();
    if (m_autoSize == AutoSizeType::Horizontal || m_autoSize == AutoSizeType::Both)
        s.setWidth(c.width());
    if (m_autoSize == AutoSizeType::Vertical || m_autoSize == AutoSizeType::Both)
        s.setHeight(c.height());
    if (s != size())
        resize(s);
}

QColor THTMLabel::textColor(const QColor &own) const
{
    // A disabled label draws every run, font colours included, in the disabled text colour;
    // otherwise a font tag's colour wins, then FontColor, then the palette's text colour.
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::WindowText);
    if (own.isValid())
        return own;
    return m_fontColor.isValid() ? m_fontColor : palette().color(QPalette::WindowText);
}

QList<THTMLabel::Run> THTMLabel::runs() const
{
    layout();
    QList<Run> all;
    for (const Line &l : m_lines)
        for (Run r : l.runs) {
            // Copies: the cached runs keep their markup colours, so a later palette or enabled
            // change is resolved anew at paint time.
            r.color = textColor(r.color);
            all.append(r);
        }
    return all;
}

QString THTMLabel::plainText() const
{
    // Runs are joined per line and lines by '\n'; indent gaps leave no trace.
    layout();
    QStringList lines;
    for (const Line &l : m_lines) {
        QString s;
        for (const Run &r : l.runs)
            s += r.text;
        lines.append(s);
    }
    return lines.join(QLatin1Char('\n'));
}

QString THTMLabel::spacedText() const
{
    layout();
    QStringList lines;
    for (const Line &l : m_lines) {
        QString s;
        int end = 0;
        for (const Run &r : l.runs) {
            // An indent gap between runs becomes one space unless a space already stands on either
            // side. Example: "Name" ending at x 40 and "5" at ind x=60 give "Name 5".
            if (!s.isEmpty() && r.x > end && !s.endsWith(u' ') && !r.text.startsWith(u' '))
                s += u' ';
            s += r.text;
            end = r.x + r.width;
        }
        lines.append(s);
    }
    return lines.join(QLatin1Char('\n'));
}

QSize THTMLabel::contentSize() const
{
    layout();
    return m_content;
}

QSize THTMLabel::sizeHint() const
{
    return contentSize().expandedTo(QSize(1, 1));
}

QSize THTMLabel::minimumSizeHint() const
{
    // The label may be shrunk below its content; with eliding on, what does not fit is cut.
    return QSize(0, 0);
}

void THTMLabel::paintEvent(QPaintEvent *)
try {
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), m_color.isValid() ? m_color : palette().color(QPalette::Window));
    int cutLine = -1; // the line cut off at the right edge: nothing more of it is drawn
    for (const Run &r : runs()) {
        // runs() lists the lines in order, so once a line is cut, its remaining runs come next and
        // are skipped.
        if (r.line == cutLine)
            continue;
        p.setFont(r.font);
        p.setPen(r.color);
        // Only the first run crossing the right edge is shortened, into the room left from its x.
        if (m_elide && r.x + r.width > width()) {
            cutLine = r.line;
            const QFontMetrics fm(r.font);
            const QString cut = fm.elidedText(r.text, Qt::ElideRight, std::max(0, width() - r.x));
            if (!cut.isEmpty()) {
                p.drawText(QPoint(r.x, r.baseline), cut);
            } else {
                // No room for any of it: the mark alone, at the edge.
                const QString mark = QStringLiteral("…");
                p.drawText(QPoint(std::max(0, width() - fm.horizontalAdvance(mark)), r.baseline), mark);
            }
            continue;
        }
        p.drawText(QPoint(r.x, r.baseline), r.text);
    }
} catch (...) {
    platform::showCurrentException();
}

void THTMLabel::resizeEvent(QResizeEvent *e)
try {
    QWidget::resizeEvent(e);
    // A new width can start or end the cut, so the hint is redone.
    if (m_elide)
        updateHint();
} catch (...) {
    platform::showCurrentException();
}

bool THTMLabel::event(QEvent *e)
{
    // A hint from outside is the label's own, which follows the whole text.
    if (e->type() == QEvent::ToolTipChange && m_hint.takeOwnHint(this) && elided())
        platform::guarded([this] { updateHint(); });
    return QWidget::event(e);
}

void THTMLabel::changeEvent(QEvent *e)
try {
    // New font metrics change every run's width and every line's height, so the layout is redone;
    // palette and enabled state change only colours, resolved at paint.
    if (e->type() == QEvent::FontChange) {
        invalidate();
    } else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(e);
} catch (...) {
    platform::showCurrentException();
}
