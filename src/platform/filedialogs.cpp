#include "filedialogs.h"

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

} // namespace

FileAnswer chooseFile(const FileRequest &request, QWidget *parent)
{
    if (fileInterceptor())
        return fileInterceptor()(request);
    if (filePresenter())
        return filePresenter()(request, parent);
    // A program without windows has nobody to choose a file.
    qWarning("%s: no file dialog without windows", qUtf8Printable(request.title));
    return {};
}

void setFilePresenter(FilePresenter presenter)
{
    filePresenter() = std::move(presenter);
}

FileInterceptor setFileInterceptor(FileInterceptor interceptor)
{
    FileInterceptor previous = std::move(fileInterceptor());
    fileInterceptor() = std::move(interceptor);
    return previous;
}

ScopedFileDialogRecorder::ScopedFileDialogRecorder()
{
    m_previous = setFileInterceptor([this](const FileRequest &r) {
        requests.append(r);
        return answers.isEmpty() ? FileAnswer{} : answers.takeFirst();
    });
}

ScopedFileDialogRecorder::~ScopedFileDialogRecorder()
{
    setFileInterceptor(std::move(m_previous));
}

} // namespace platform::dialogs
