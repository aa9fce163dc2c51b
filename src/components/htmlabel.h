#pragma once

#include "components/elidinglabel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

// A label that draws a small subset of HTML:
//   <B>, <I>, <U> and their end tags;
//   <FONT color="#RRGGBB" size="n" face="name"> ... </FONT>, size in points;
//   <IND x="n">: the text that follows starts n pixels from the label's left;
//   <BR> and line ends start a new line;
//   the entities &amp; &lt; &gt; &quot; &apos; &nbsp; and &#n; / &#xh;.
// Tag and attribute names are case-insensitive, unknown tags are skipped,
// blanks are kept as written. The label shows the markup exactly as it was
// given (property HTMLText) and escapes nothing itself: whoever puts text from
// outside into the markup escapes it first.
//
// With elide set, a line wider than the label is drawn cut off with "…" at
// the label's right edge, and the label's hint then starts with the whole
// text (plainText); a hint given with platform::setHint stays the label's own
// and follows it.
class THTMLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString HTMLText READ HTMLText WRITE setHTMLText)
    Q_PROPERTY(QString plainText READ plainText)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(AutoSizeType AutoSizing READ AutoSizing WRITE setAutoSizing)
    Q_PROPERTY(bool elide READ elide WRITE setElide)
    Q_PROPERTY(bool elided READ elided)

public:
    // Which sides follow the text: the width, the height, or both.
    enum class AutoSizeType { None, Horizontal, Vertical, Both };
    Q_ENUM(AutoSizeType)

    // One piece of text as laid out: drawn at x with its baseline at baseline.
    struct Run {
        QString text;
        int line = 0;
        int x = 0;
        int width = 0;
        int top = 0;      // top of its line
        int baseline = 0; // from the label's top
        QFont font;
        QColor color;     // as drawn now
    };

    explicit THTMLabel(QWidget *parent = nullptr);

    QString HTMLText() const { return m_html; }
    void setHTMLText(const QString &html);

    // The text a reader sees: the runs of each line in order, lines joined by "\n".
    QString plainText() const;
    // The same with a blank where a position mark moves the text on, as the
    // hint of a cut-off label gives it.
    QString spacedText() const;

    // Transparent (the default) draws no background; otherwise Color fills it.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    // The background of a label that is not transparent; invalid: the window colour.
    QColor Color() const { return m_color; }
    void setColor(const QColor &c);
    // The colour of text without a colour of its own; invalid: the palette's text colour.
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c);

    AutoSizeType AutoSizing() const { return m_autoSize; }
    void setAutoSizing(AutoSizeType a);

    bool elide() const { return m_elide; }
    void setElide(bool on);
    // The text is wider than the label and drawn cut off.
    bool elided() const;

    // The laid-out text, for whoever needs to know where a piece stands.
    QList<Run> runs() const;
    // Width and height the text needs.
    QSize contentSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool event(QEvent *e) override;

private:
    // A piece of the parsed markup: text with its format, a position mark or a line break.
    struct Piece {
        enum Kind { Text, Indent, Break } kind = Text;
        QString text;
        int x = 0;
        bool bold = false, italic = false, underline = false;
        QColor color;       // invalid: the label's text colour
        int pointSize = 0;  // 0: the label's font size
        QString face;       // empty: the label's font family
    };
    struct Line {
        QList<Run> runs;
        int top = 0, height = 0, width = 0;
    };

    void parse();
    void layout() const;
    void invalidate();
    void applyAutoSize();
    QColor textColor(const QColor &own) const;
    void updateHint();

    QString m_html;
    bool m_transparent = true;
    QColor m_color;
    QColor m_fontColor;
    AutoSizeType m_autoSize = AutoSizeType::None;
    bool m_elide = false;
    components::CutTextHint m_hint;

    QList<Piece> m_pieces;
    mutable QList<Line> m_lines;
    mutable bool m_laidOut = false;
    mutable QSize m_content;
};
