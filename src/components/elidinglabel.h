#pragma once

#include <QLabel>
#include <QString>

class QWidget;

namespace components {

// The hint of a label that may draw its text cut off: the label's own hint
// (set from outside, through platform::setHint or setToolTip), and while the
// text is cut, the whole text before it.
class CutTextHint {
public:
    // For the label's QEvent::ToolTipChange: true when the hint came from
    // outside, which then becomes the label's own hint.
    bool takeOwnHint(const QWidget *label);
    // Gives the label its hint for the text shown: whole when it is cut.
    void show(QWidget *label, bool cut, const QString &wholeText);

private:
    QString m_own;
    bool m_setting = false;
};

// A label of one line that never draws beyond its width. A text wider than
// the label is drawn cut off with "…", and the label's hint then starts with
// the whole text, so a result too large for its place can still be read.
// text() always gives the whole text.
//
// Set the text with showText, which keeps the hint in step; a hint given with
// platform::setHint stays the label's own hint and follows the whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool elided READ elided)

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    void showText(const QString &text);
    // The text does not fit: it is drawn cut off and stands whole in the hint.
    bool elided() const;
    // The width the whole text needs.
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;

private:
    void updateHint();

    CutTextHint m_hint;
};

} // namespace components
