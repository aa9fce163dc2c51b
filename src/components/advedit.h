#pragma once

#include <QLineEdit>

// The program's single-line edit: a text field that shows a placeholder text
// while it is empty, in italics when asked to. Under a visual style the edit
// style hook gives it the style's edit colours (adveditstylefix.h).
class TAdvEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool emptyTextItalic READ emptyTextItalic WRITE setEmptyTextItalic)

public:
    explicit TAdvEdit(QWidget *parent = nullptr);

    // The placeholder is drawn in italics; typed text stays upright.
    bool emptyTextItalic() const { return m_emptyTextItalic; }
    void setEmptyTextItalic(bool on);

private:
    void updateItalic();
    QFont leaningFont(const QFont &upright) const;

    bool m_emptyTextItalic = false;
    bool m_leaning = false;
    QFont m_upright; // the font while the edit leans
};
