#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QRadioButton;

namespace Ui {
class TForm2;
}

// The options dialog: the visual style (previewed while the user picks it)
// and the update mode. OK saves and applies both; every way of closing
// undoes a style that was only previewed. The dialog frees itself when
// closed.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner = nullptr);
    ~TForm2() override;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void ListBox1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose();

    std::unique_ptr<Ui::TForm2> ui;
    // The radio buttons by update mode.
    std::array<QRadioButton *, 3> updateButtons{};
};
