/*
 * Routes every file dialog through two replaceable function slots held in function-local statics:
 * a test interceptor wins over the presenter, and with neither the request is cancelled with a
 * warning. chooseFile fills an empty start folder and remembers the folder of each chosen file.
 * ScopedFileDialogRecorder installs an interceptor for its lifetime and puts the previous one back
 * when destroyed.
 */
#include "filedialogs.h"

#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace platform::dialogs {

namespace {

FileInterceptor &fileInterceptor()
{
    static FileInterceptor i;
    return i;
}

FilePresenter &filePresenter()
{
    static FilePresenter p;
    return p;
}

// The folder of the file last chosen in this run.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

FileAnswer ask(const FileRequest &request, QWidget *parent)
{
    if (fileInterceptor())
        return fileInterceptor()(request);
    if (filePresenter())
        return filePresenter()(request, parent);
    // A program without windows has nobody to choose a file.
    qWarning("%s: no file dialog without windows", qUtf8Printable(request.title));
    return {};
}

} // namespace

FileAnswer chooseFile(const FileRequest &request, QWidget *parent)
{
    FileRequest r = request;
    if (r.directory.isEmpty())
        r.directory = !lastFolder().isEmpty() && QDir(lastFolder()).exists() ? lastFolder() : paths::documentsDir();
    const FileAnswer answer = ask(r, parent);
    if (!answer.fileName.isEmpty())
        lastFolder() = paths::join(QFileInfo(answer.fileName).absolutePath(), QString());
    return answer;
}

void forgetLastFolder()
{
    lastFolder().clear();
}

void setFilePresenter(FilePresenter presenter)
{
    filePresenter() = std::move(presenter);
}

FileInterceptor setFileInterceptor(FileInterceptor interceptor)
{
    // Moving the old slot out lets the caller reinstate it; it may be empty.
    FileInterceptor previous = std::move(fileInterceptor());
    fileInterceptor() = std::move(interceptor);
    return previous;
}

ScopedFileDialogRecorder::ScopedFileDialogRecorder()
{
    // Because the lambda holds this, nested recorders restore the right interceptor only when
    // destroyed in reverse order of creation.
    m_previous = setFileInterceptor([this](const FileRequest &r) {
        requests.append(r);
        // Answers go out in list order; an empty list gives a cancel.
        return answers.isEmpty() ? FileAnswer{} : answers.takeFirst();
    });
}

ScopedFileDialogRecorder::~ScopedFileDialogRecorder()
{
    setFileInterceptor(std::move(m_previous));
}

} // namespace platform::dialogs
