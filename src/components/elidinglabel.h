#pragma once

#include <QLabel>
#include <QString>

class QWidget;

namespace components {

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

    QString m_ownHint;
    bool m_settingHint = false;
};

// The hint of a text shown cut off: the whole text, then the own hint.
QString wholeTextHint(const QString &whole, const QString &ownHint);

} // namespace components
