/*
 * Looks up help by context number and shows it as a topic window or as a popup at the mouse.
 * Topics are HTML resources whose file name is the context number in hexadecimal; popup texts come
 * from FindHelpPopup. InstallDialogHelp ties both to a dialog, through its controls' texts and two
 * shortcuts. A responder set by SetHelpResponder takes over ShowHelp completely, so no window or
 * popup appears.
 */
#include "platform/Help.h"

#include "resources/HelpTopics.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWhatsThis>

// Outside any namespace: the resource initialiser is a global function.
static void InitHelpResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(Help);
        done = true;
    }
}

namespace {
HelpResponder& Responder()
{
    static HelpResponder responder;
    return responder;
}

QString TopicPath(unsigned context)
{
    // Lower-case hexadecimal without padding: context 26 gives ":/help/1a.html".
    return QStringLiteral(":/help/%1.html").arg(context, 0, 16);
}

constexpr unsigned kMainTopic = HIDR_MAINFRAME;

// The one help window of the program, made on first use.
class CHelpWindow : public QDialog {
public:
    CHelpWindow()
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(QStringLiteral("Tarvolin Help"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        m_pBrowser = new QTextBrowser(this);
        // The browser must not follow links itself; the handler below turns them into topics.
        m_pBrowser->setOpenLinks(false);
        layout->addWidget(m_pBrowser);
        connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            bool ok = false;
            // The reverse of TopicPath: a link to "1a.html" yields "1a" and so context 26. A link
            // whose name is not hexadecimal is ignored.
            const unsigned ctx = url.fileName().section(QLatin1Char('.'), 0, 0).toUInt(&ok, 16);
            if (ok)
                ShowTopic(ctx);
        });
        resize(520, 440);
    }
    void ShowTopic(unsigned context) { m_pBrowser->setHtml(HelpTopicHtml(context)); }

private:
    QTextBrowser* m_pBrowser;
};
} // namespace

void SetHelpResponder(HelpResponder responder)
{
    Responder() = std::move(responder);
}

QString HelpTopicHtml(unsigned context)
{
    InitHelpResources();
    QFile file(TopicPath(context));
    if (!file.open(QIODevice::ReadOnly)) {
        // If the main topic cannot be opened either, the caller gets an empty string.
        file.setFileName(TopicPath(kMainTopic));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QString HelpPopupText(unsigned context)
{
    const char* text = FindHelpPopup(context);
    return text ? QString::fromUtf8(text) : QString();
}

void ShowHelp(unsigned context, unsigned command)
{
    if (Responder()) {
        Responder()(context, command);
        return;
    }
    if (command == HELP_CONTEXTPOPUP) {
        const QString text = HelpPopupText(context);
        if (!text.isEmpty())
            QWhatsThis::showText(QCursor::pos(), text);
        return;
    }
    // The window deletes itself on close, which clears this pointer, so the next request makes a
    // new one. While it is open, it is reused and only its topic changes.
    static QPointer<CHelpWindow> window;
    if (!window)
        window = new CHelpWindow;
    window->ShowTopic(context);
    window->show();
    window->raise();
    window->activateWindow();
}

void InstallDialogHelp(QDialog& dialog, unsigned dialogId)
{
    // Changing the flags of a shown window hides it; a shown dialog keeps its own.
    if (!dialog.isVisible())
        dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    // The search covers nested children too, but only those that exist now: a control created
    // after this call gets no text.
    const QList<QWidget*> children = dialog.findChildren<QWidget*>();
    for (QWidget* w : children) {
        bool ok = false;
        const int id = w->objectName().toInt(&ok);
        // Names that are not numbers, such as those of layout helpers, are passed over along with
        // the IDs that stand for no particular control.
        if (!ok || id == -1 || id == 65535 || id <= 0)
            continue;
        const QString text = HelpPopupText(HID_BASE_CONTROL + static_cast<unsigned>(id));
        if (!text.isEmpty())
            w->setWhatsThis(text);
    }
    // Window-wide shortcuts work whichever control of the dialog has the focus. Each call adds its
    // own pair, and a second pair would make the keys ambiguous, so call this once per dialog.
    auto* f1 = new QAction(&dialog);
    f1->setShortcut(QKeySequence::HelpContents);
    f1->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(f1, &QAction::triggered, &dialog,
                     [dialogId] { ShowHelp(HID_BASE_RESOURCE + dialogId, HELP_CONTEXT); });
    dialog.addAction(f1);
    auto* whatsThis = new QAction(&dialog);
    whatsThis->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    whatsThis->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(whatsThis, &QAction::triggered, &dialog, [] { QWhatsThis::enterWhatsThisMode(); });
    dialog.addAction(whatsThis);
}
