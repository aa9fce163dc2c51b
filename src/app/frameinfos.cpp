/*
 * Drives the info tab, which starts the companion tool. The radio buttons choose between all
 * heroes and one hero file. Button2 gathers the choices into an infos::CompanionChoice, turns it
 * into arguments with companionParams and hands them to startCompanion; a watch reports a tool
 * that ends soon after it starts. startCompanion first tries the Java runtime; failing that, it
 * tries the command registered for "jar", which getFileTypeOpenCommand reads and firstCommandToken
 * cuts down. Under Wine it opens the archive directly or runs the script that writeCompanionScript
 * writes. Failed starts come back as shell answers, which startErrorText and earlyEndText turn
 * into German message texts.
 */
#include "frameinfos.h"

#include "app/textshowform.h"
#include "core/datafile.h"
#include "core/options.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/winefixes.h"
#include "ui_frameinfos.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#ifdef Q_OS_WIN
#include <windows.h>
#include <vector>
#endif

using namespace platform;

namespace {

// The start script's name; startCompanion adds the program folder to it for starting, while
// wineChmod gets the bare name.
const QString kScript = QStringLiteral("merithkaden.sh");

void errorDlg(const QString &text)
{
    dialogs::taskMessageDlg(QStringLiteral("Fehler"), text, dialogs::MsgType::Error, dialogs::mbOK);
}

// The folder of the per-user data file, where the tool finds "infodb.xml"
// and leaves "unknown.txt".
QString userFolder()
{
    // A separator is added because callers append file names such as "unknown.txt" directly.
    if (datafile)
        return QFileInfo(datafile->XmlUserFile()).absolutePath() + u'/';
    return paths::userDataDir();
}

} // namespace

TframeInfos::TframeInfos(QWidget *owner)
    : TTavironFrame(owner),
      ui(std::make_unique<Ui::TframeInfos>()),
      m_startWatchTime(infos::kStartWatchTime)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TframeInfos"));
    setFocusPolicy(Qt::NoFocus);
    // Wraps a member function so that each connected signal runs it through guarded.
    auto guardedSlot = [this](void (TframeInfos::*m)()) {
        return [this, m] { guarded([this, m] { (this->*m)(); }); };
    };
    // Both radio buttons feed one handler, so any toggle brings Edit1 and Button1 in line with the
    // checked button.
    connect(ui->RadioButton1, &QRadioButton::toggled, this, guardedSlot(&TframeInfos::RadioButtonChange));
    connect(ui->RadioButton2, &QRadioButton::toggled, this, guardedSlot(&TframeInfos::RadioButtonChange));
    connect(ui->Button1, &QPushButton::clicked, this, guardedSlot(&TframeInfos::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guardedSlot(&TframeInfos::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, guardedSlot(&TframeInfos::Button3Click));
    // Called once directly, so the enabled state matches the initial radio choice before any
    // toggle happens.
    RadioButtonChange();
    ui->CheckBox2->setVisible(hasModule(128));
    // Remembers the last control inside the tab that took the focus, ignoring the tab itself and
    // outside widgets; QPointer turns m_lastFocus null when that control is deleted.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != this && isAncestorOf(now))
            m_lastFocus = now;
    });
}

TframeInfos::~TframeInfos() = default;

QString TframeInfos::getJarFile()
{
    return paths::programDir() + QStringLiteral("merithkaden.jar");
}

void TframeInfos::externalKeydown(QObject *, int &, Qt::KeyboardModifiers)
{
}

void TframeInfos::RefreshStyle()
{
}

void TframeInfos::switchedTo()
{
    // Acts only when the window gave the focus to the tab itself; a control that already holds it
    // keeps it.
    if (window()->focusWidget() != this)
        return;
    QWidget *target = m_lastFocus;
    // A remembered control that was deleted, disabled or hidden falls back to the checked radio
    // button, or to RadioButton1 when RadioButton2 is not checked.
    if (!target || !target->isEnabled() || !target->isVisibleTo(this))
        target = ui->RadioButton2->isChecked() ? ui->RadioButton2 : ui->RadioButton1;
    target->setFocus(Qt::OtherFocusReason);
}

void TframeInfos::RadioButtonChange()
{
    const bool single = ui->RadioButton2->isChecked();
    ui->Edit1->setEnabled(single);
    ui->Button1->setEnabled(single);
}

void TframeInfos::Button1Click()
{
    QFileDialog dialog(window(), QStringLiteral("Heldendatei wählen"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({QStringLiteral("Helden-Dateien (*.xml,*.zip.hld) (*.xml *.zip *.zip.hld)"),
                           QStringLiteral("Alle Dateien (*)")});
    // The dialog starts at the file already in the field, but only when that file exists.
    const QFileInfo current(ui->Edit1->text());
    if (current.isFile())
        dialog.selectFile(current.absoluteFilePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (QFileInfo(chosen).isFile())
        ui->Edit1->setText(QDir::toNativeSeparators(chosen));
}

void TframeInfos::Button2Click()
{
    const bool single = ui->RadioButton2->isChecked();
    // A missing hero file is reported here and nothing is started.
    if (single && !QFileInfo(ui->Edit1->text()).isFile()) {
        errorDlg(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(ui->Edit1->text()));
        return;
    }
    infos::CompanionChoice choice;
    choice.singleFile = single;
    choice.targetFile = ui->Edit1->text();
    choice.forceDb = ui->CheckBox1->isChecked();
    // A hidden CheckBox2 (hasModule(128) false) never asks for signing, even when it is checked.
    choice.sign = ui->CheckBox2->isChecked() && !ui->CheckBox2->isHidden();
    choice.userFolder = userFolder();
    // Without a data file, the default database name stands in.
    choice.databaseFile = datafile ? datafile->XmlFile() : QStringLiteral("database.xml");
    choice.programFolder = paths::programDir();
    // A tool that ends at once with an error (a broken archive, an
    // unsuitable Java) would otherwise end without a word.
    StartWatch watch;
    watch.within = m_startWatchTime;
    // The QPointer makes the callback do nothing if the tab is gone by the time the watch reports;
    // only a failed outcome produces a message.
    watch.done = [tab = QPointer<TframeInfos>(this)](const StartOutcome &o) {
        if (tab && o.failed())
            guarded([&] { errorDlg(infos::earlyEndText(o)); });
    };
    const int answer = infos::startCompanion(infos::companionParams(choice), getFileTypeOpenCommand, watch);
    // An answer of 32 or below means nothing started; the text depends on the answer and on
    // whether Wine is running.
    if (answer <= 32)
        errorDlg(infos::startErrorText(answer, isWine()));
}

void TframeInfos::Button3Click()
{
    // The tool leaves its unknown entries in this file, so a missing file means there is nothing
    // to show.
    const QString file = userFolder() + QStringLiteral("unknown.txt");
    if (!QFileInfo::exists(file)) {
        dialogs::taskMessageDlg(QStringLiteral("Information"),
                                QStringLiteral("Es gibt keine unbekannten Einträge. Starten Sie den Vorgang. "),
                                dialogs::MsgType::Information, dialogs::mbOK);
        return;
    }
    // The file opens in the system's handler; the program's own text window shows it only when
    // that fails.
    if (shell().open(file, ShowMode::Normal))
        return;
    auto *dialog = new TfrmTextShow(window());
    dialog->ShowTextFile(QStringLiteral("Unbekannte Einträge"), file);
}

// ---- the companion tool ---------------------------------------------------

#ifdef Q_OS_WIN

namespace {

// The default value of a key below HKEY_CLASSES_ROOT; false when the key
// does not exist.
bool readClassesRootDefault(const QString &key, QString &value)
{
    // Cleared first, so a caller sees an empty value on every path that finds nothing.
    value.clear();
    HKEY handle = nullptr;
    const std::wstring name = key.toStdWString();
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for the type and byte size. A string value is then read into a
    // zeroed buffer one wchar_t longer, e.g. 10 bytes give 5 + 1 = 6 characters, so the text ends
    // even without a stored terminator. A key whose default is missing or not a string still
    // returns true, with an empty value.
    if (RegQueryValueExW(handle, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS
        && (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, 0);
        if (RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size)
            == ERROR_SUCCESS)
            value = QString::fromWCharArray(buffer.data());
    }
    RegCloseKey(handle);
    return true;
}

} // namespace

QString getFileTypeOpenCommand(const QString &ext)
{
    const QString open = QStringLiteral("\\shell\\open\\command");
    QString value;
    // An existing key ends the lookup, even when its default value is empty.
    if (readClassesRootDefault(u'.' + ext + open, value))
        return value;
    QString progId;
    // With ext "jar", ".jar\\shell\\open\\command" is tried first, then the default of ".jar" as a
    // class name, say X, and then "X\\shell\\open\\command".
    readClassesRootDefault(u'.' + ext, progId);
    if (progId.isEmpty())
        return {};
    if (readClassesRootDefault(progId + open, value))
        return value;
    // A class without an open command yields its bare name; startCompanion ignores any text that
    // does not name a Java executable.
    return progId;
}

#else

QString getFileTypeOpenCommand(const QString &)
{
    return {};
}

#endif

QString firstCommandToken(const QString &cmd)
{
    // A quote toggles the flag, so blanks inside a quoted program path do not end the token.
    // Example: "\"C:\\Program Files\\j\\javaw.exe\" -jar x" yields the quoted path with its
    // quotes; a text with no blank comes back whole.
    bool quoted = false;
    for (qsizetype i = 0; i < cmd.size(); ++i) {
        if (cmd[i] == u'"')
            quoted = !quoted;
        else if (cmd[i] == u' ' && !quoted)
            return cmd.left(i);
    }
    return cmd;
}

void writeCompanionScript()
{
    TWineShellScript s(paths::programDir() + kScript, true);
    s.writeln(QStringLiteral("echo Invoking java from $0"));
    // The single > starts a fresh logfile.txt on each run; every later line appends with >>.
    s.writeln(QStringLiteral("echo Log from $(date +'%d.%m.%Y %H:%M:%S') > logfile.txt"));
    for (int n = 0; n <= 9; ++n)
        s.writeln(QStringLiteral("echo Param %1: $%1 >> logfile.txt").arg(n));
    s.writeln(QStringLiteral("echo Invoking java. >> logfile.txt"));
    s.writeln(QStringLiteral("chmod +x+r merithkaden.jar >> logfile.txt"));
    QString java = QStringLiteral("java -jar merithkaden.jar");
    // Passes $1 to $9, each quoted so a path with blanks stays one argument; unset ones expand to
    // empty arguments.
    for (int n = 1; n <= 9; ++n)
        java += QStringLiteral(" \"$%1\"").arg(n);
    s.writeln(java + QStringLiteral(" >> logfile.txt"));
    s.close();
}

namespace infos {

QStringList companionParams(const CompanionChoice &c)
{
    // Each path is put into native separators before toUnixPath relates it to the program folder.
    const auto path = [&](const QString &p) { return toUnixPath(QDir::toNativeSeparators(p), c.programFolder); };
    QStringList params;
    // Example with a single file and forceDb: -target=hero, -db=user infodb.xml, -db=database
    // file, -unknown=user unknown.txt, -forceDB; without singleFile the list starts at the first
    // -db.
    if (c.singleFile)
        params << QStringLiteral("-target=") + path(c.targetFile);
    params << QStringLiteral("-db=") + path(c.userFolder + QStringLiteral("infodb.xml"))
           << QStringLiteral("-db=") + path(c.databaseFile)
           << QStringLiteral("-unknown=") + path(c.userFolder + QStringLiteral("unknown.txt"));
    if (c.forceDb)
        params << QStringLiteral("-forceDB");
    if (c.sign)
        params << QStringLiteral("-sign");
    return params;
}

QString javaRuntime()
{
#ifdef Q_OS_WIN
    return QStringLiteral("javaw.exe");
#else
    return QStringLiteral("java");
#endif
}

int startCompanion(const QStringList &params, const std::function<QString(const QString &)> &openCommandOf,
                   const StartWatch &watch)
{
    // Every attempt goes through executeWatched, so the same watch covers whichever start
    // succeeds.
    const auto execute = [&watch](const QString &file, const QStringList &args, const QString &dir) {
        return shell().executeWatched(file, args, dir, watch);
    };
    const QString folder = paths::programDir();
    if (!isWine()) {
        // Natively, the runtime gets -jar and the archive path ahead of the tool's own arguments.
        const QStringList args = QStringList{QStringLiteral("-jar"), QDir::toNativeSeparators(TframeInfos::getJarFile())}
                                 + params;
        int answer = execute(javaRuntime(), args, folder);
        if (answer == shellanswer::FileNotFound && openCommandOf) {
            // A Java runtime that is not on the search path may still be
            // registered for Java archives. The program is one argument, so
            // the quotes around it go.
            QString program = firstCommandToken(openCommandOf(QStringLiteral("jar")));
            program.remove(u'"');
            const QString lower = program.toLower();
            // The match ignores case; any other registered handler leaves the first answer in
            // place.
            if (lower.contains(QStringLiteral("javaw.exe")) || lower.contains(QStringLiteral("java.exe")))
                answer = execute(program, args, folder);
        }
        return answer;
    }

    paths::setProgramDir(folder);
    // Under Wine the archive itself goes to the shell, with only the tool's arguments.
    const int answer = execute(TframeInfos::getJarFile(), params, folder);
    if (answer > 32)
        return answer;
    const QString script = folder + kScript;
    // An existing script is reused as it is; TForm1::afterUpdate deletes old ones so they are
    // written anew.
    if (!QFileInfo::exists(script))
        writeCompanionScript();
    const int scriptAnswer = execute(script, params, QString());
    // Only a no-association answer leads to the chmod and one more try; any other answer, success
    // or failure, is returned as it is.
    if (scriptAnswer != shellanswer::NoAssociation)
        return scriptAnswer;
    wineChmod(kScript);
    return execute(script, params, QString());
}

QString startErrorText(int answer, bool wine)
{
    QString text;
    // FileNotFound and PathNotFound share the missing-Java text, which names javaRuntime();
    // NoAssociation has its own text only under Wine.
    if (answer == shellanswer::FileNotFound || answer == shellanswer::PathNotFound)
        text = QStringLiteral("Die Datei \"%1\" wurde nicht gefunden. \r\nDiese Funktion benötigt Java. Bitte "
                              "installieren Sie eine aktuelle Java-Version.")
                   .arg(javaRuntime());
    else if (answer == shellanswer::NoAssociation && wine)
        text = QStringLiteral("Java konnte nicht gestartet werden. \r\nDa Sie Wine verwenden, prüfen Sie bitte, ob "
                              "die Datei \"merithkaden.sh\" im Programmordner ausführbar ist.");
    else
        text = QStringLiteral("Unbekannter Fehler.");
    // The code line is appended to every text, the unknown-error one included.
    return text + QStringLiteral("\r\nCode: %1").arg(answer);
}

QString earlyEndText(const StartOutcome &outcome)
{
    // At most six non-empty lines are shown, each cut to 200 characters.
    constexpr int kLines = 6;
    constexpr int kLineLength = 200;
    QString text = outcome.crashed
                       ? QStringLiteral("Das Hilfsprogramm \"merithkaden.jar\" ist gleich nach dem Start abgestürzt.")
                       : QStringLiteral("Das Hilfsprogramm \"merithkaden.jar\" wurde gleich nach dem Start mit dem "
                                        "Code %1 beendet.")
                             .arg(outcome.exitCode);
    QStringList lines;
    bool more = false;
    for (const QString &raw : outcome.errorOutput.split(u'\n')) {
        QString line;
        // Control characters such as tabs or a trailing carriage return become blanks before
        // trimming, so Windows line ends leave no stray characters.
        for (const QChar c : raw)
            line += c.category() == QChar::Other_Control ? QChar(u' ') : c;
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // The check comes before the append, so a seventh non-empty line sets more and adds a
        // final ellipsis line; exactly six lines get none.
        if (lines.size() == kLines) {
            more = true;
            break;
        }
        if (line.size() > kLineLength)
            line = line.left(kLineLength) + u'…';
        lines.append(line);
    }
    // Output made only of blank or control-character lines counts as no message at all.
    if (lines.isEmpty())
        return text + QStringLiteral("\r\nEs hat keine Fehlermeldung ausgegeben.");
    if (more)
        lines.append(QStringLiteral("…"));
    return text + QStringLiteral("\r\nSeine Fehlerausgabe beginnt mit:\r\n") + lines.join(QStringLiteral("\r\n"));
}

} // namespace infos
