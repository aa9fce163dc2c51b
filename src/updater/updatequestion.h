#pragma once

#include <QDialog>
#include <memory>

class TOptions;

namespace Ui {
class TfrmUpdateQuestion;
}

// Asks once, at the first start, how the program is to handle updates. The
// answer goes into the options' update mode when the dialog closes, however
// it is closed; showing the dialog and saving the options are the caller's.
// The dialog frees itself when closed.
class TfrmUpdateQuestion : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUpdateQuestion(QWidget *owner = nullptr);
    ~TfrmUpdateQuestion() override;

    // Keeps the options and selects the choice of their update mode (0, 1
    // or 2); any other mode leaves the first choice selected.
    void init(TOptions *o);

    void done(int r) override;

private:
    void FormCreate();
    void BitBtn1Click();
    void FormClose();

    std::unique_ptr<Ui::TfrmUpdateQuestion> ui;
    TOptions *options = nullptr;
};
