#pragma once

#include <QLineEdit>

// The program's single-line edit: a text field that shows a placeholder text
// while it is empty. Under a visual style the edit style hook gives it the
// style's edit colours (adveditstylefix.h).
class TAdvEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAdvEdit(QWidget *parent = nullptr);
};
