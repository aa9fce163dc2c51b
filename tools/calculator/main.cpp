// A pocket calculator: digits, decimal comma, the four basic operations,
// sign change, percent and clear, by mouse or keyboard.
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

namespace {

// Keeps a left operand (m_acc) and a pending operator (m_op); the display holds the right operand
// as text. m_entering tells whether digits are being typed into it, and m_error blocks everything
// but C.
class Calculator : public QWidget {
public:
    Calculator()
    {
        setWindowTitle(QStringLiteral("Rechner"));
        auto *outer = new QVBoxLayout(this);
        m_display = new QLineEdit(QStringLiteral("0"));
        m_display->setReadOnly(true);
        m_display->setAlignment(Qt::AlignRight);
        m_display->setFocusPolicy(Qt::NoFocus);
        QFont f = m_display->font();
        f.setPixelSize(24);
        m_display->setFont(f);
        outer->addWidget(m_display);

        auto *grid = new QGridLayout;
        outer->addLayout(grid);
        // The empty cell after "0" is skipped because "0" spans two columns.
        const char *keys[5][4] = {{"C", "±", "%", "÷"},
                                  {"7", "8", "9", "×"},
                                  {"4", "5", "6", "−"},
                                  {"1", "2", "3", "+"},
                                  {"0", "", ",", "="}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) {
                const QString k = QString::fromUtf8(keys[r][c]);
                if (k.isEmpty())
                    continue;
                auto *b = new QPushButton(k);
                // Buttons take no focus, so keys always reach this widget's keyPressEvent.
                b->setFocusPolicy(Qt::NoFocus);
                b->setMinimumSize(48, 40);
                connect(b, &QPushButton::clicked, this, [this, k] { press(k); });
                if (k == u"0")
                    grid->addWidget(b, r, c, 1, 2);
                else
                    grid->addWidget(b, r, c);
            }
    }

protected:
    // Typed characters are mapped to the button labels. "-" becomes the minus sign "−" that the
    // buttons use, and "." becomes the decimal comma.
    void keyPressEvent(QKeyEvent *e) override
    {
        const QString t = e->text();
        if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
            press(t);
        else if (t == u"," || t == u".")
            press(QStringLiteral(","));
        else if (t == u"+")
            press(QStringLiteral("+"));
        else if (t == u"-")
            press(QStringLiteral("−"));
        else if (t == u"*")
            press(QStringLiteral("×"));
        else if (t == u"/")
            press(QStringLiteral("÷"));
        else if (t == u"%")
            press(QStringLiteral("%"));
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || t == u"=")
            press(QStringLiteral("="));
        else if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Delete)
            press(QStringLiteral("C"));
        else if (e->key() == Qt::Key_Backspace)
            backspace();
        else
            QWidget::keyPressEvent(e);
    }

private:
    // Parses with German rules, where the comma is the decimal separator.
    double value() const { return QLocale(QLocale::German).toDouble(m_display->text()); }
    // A result that is not finite shows "Fehler" and sets m_error. Otherwise the value is shown
    // with 12 significant digits.
    void display(double v)
    {
        if (!std::isfinite(v)) {
            m_display->setText(QStringLiteral("Fehler"));
            m_error = true;
            return;
        }
        QString s = QLocale(QLocale::German).toString(v, 'g', 12);
        // German formatting inserts group separators, as in "1.234.567". Removing them leaves only
        // digits, sign and comma, the form that digit entry and backspace work on.
        s.remove(QLocale(QLocale::German).groupSeparator());
        m_display->setText(s);
    }

    double apply(double a, const QString &op, double b) const
    {
        if (op == u"+")
            return a + b;
        if (op == u"−")
            return a - b;
        if (op == u"×")
            return a * b;
        // Division by zero gives NAN, which display() turns into "Fehler".
        if (op == u"÷")
            return b == 0 ? NAN : a / b;
        // With no known operator the right operand is the result.
        return b;
    }

    void backspace()
    {
        // Backspace works only on a number being typed, never on a result or an error.
        if (!m_entering || m_error)
            return;
        QString s = m_display->text();
        s.chop(1);
        // A lone minus sign counts as empty: "-5" becomes "-" and then "0".
        if (s.isEmpty() || s == u"-")
            s = QStringLiteral("0");
        m_display->setText(s);
    }

    void press(const QString &k)
    {
        if (k == u"C") {
            m_display->setText(QStringLiteral("0"));
            m_acc = 0;
            m_op.clear();
            m_entering = false;
            m_error = false;
            return;
        }
        // After an error only C is accepted.
        if (m_error)
            return;
        if (k.size() == 1 && k[0].isDigit()) {
            // A fresh entry or a display of "0" is replaced by the digit. Otherwise the digit is
            // appended while the text is shorter than 16 characters.
            if (!m_entering || m_display->text() == u"0")
                m_display->setText(k);
            else if (m_display->text().size() < 16)
                m_display->setText(m_display->text() + k);
            m_entering = true;
        } else if (k == u",") {
            // A comma that starts a number gives "0,". A second comma in a number is ignored.
            if (!m_entering) {
                m_display->setText(QStringLiteral("0,"));
                m_entering = true;
            } else if (!m_display->text().contains(u',')) {
                m_display->setText(m_display->text() + k);
            }
        } else if (k == u"±") {
            const QString s = m_display->text();
            // Flips the sign of the shown text, typed or a result; "0" keeps no sign.
            if (s != u"0")
                m_display->setText(s.startsWith(u'-') ? s.mid(1) : QStringLiteral("-") + s);
        } else if (k == u"%") {
            // With a pending operator the percent is of the left operand. For 200 + 10 % the
            // display shows 20, and = then gives 220.
            display(m_op.isEmpty() ? value() / 100 : m_acc * value() / 100);
            m_entering = false;
        } else if (k == u"=") {
            // = with no pending operator leaves the display as it is.
            if (!m_op.isEmpty())
                display(apply(m_acc, m_op, value()));
            m_op.clear();
            m_entering = false;
        } else {
            // An operator: a pending one is worked out first.
            if (!m_op.isEmpty() && m_entering)
                display(apply(m_acc, m_op, value()));
            m_acc = value();
            m_op = k;
            m_entering = false;
        }
    }

    QLineEdit *m_display;
    double m_acc = 0;
    QString m_op;
    bool m_entering = false;
    bool m_error = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Calculator c;
    c.show();
    return app.exec();
}
