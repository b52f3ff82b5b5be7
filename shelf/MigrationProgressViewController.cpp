/*
 * Builds the upgrade notice on a black root view: the launch picture, two localized messages, a
 * spinner and a progress bar kept hidden. Loading the view disables the idle timer, starts the
 * spinner and queues delayedStartMigration for a later turn of the main run loop.
 * adjustForOrientation places every part by fixed frames when the view is about to appear or to
 * rotate.
 */
#include "shelf/MigrationProgressViewController.h"

#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace {
// Builds a centred label on a transparent background showing the localized text for `key`.
std::shared_ptr<Label> messageLabel(const QString& key, const Font& font, const QColor& colour)
{
    auto label = std::make_shared<Label>();
    label->setText(localized(key));
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    return label;
}
} // namespace

MigrationProgressViewController::MigrationProgressViewController() = default;
MigrationProgressViewController::~MigrationProgressViewController() = default;

void MigrationProgressViewController::viewDidLoad()
{
    const std::shared_ptr<View> root = view();
    root->setBackgroundColor(Qt::black);
    m_backgroundImageView = std::make_shared<ImageView>();
    root->addSubview(m_backgroundImageView);
    m_mainMessageLabel = messageLabel(QStringLiteral("DataMigrationMessage"), Font::boldSystemFontOfSize(22),
        QColor(250, 246, 238));
    root->addSubview(m_mainMessageLabel);
    m_subMessageLabel
        = messageLabel(QStringLiteral("DoNotInterrput"), Font::systemFontOfSize(17), QColor(206, 198, 186));
    root->addSubview(m_subMessageLabel);
    m_spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::WhiteLarge);
    root->addSubview(m_spinner);
    m_progressView = std::make_shared<ProgressView>(QRectF(), ProgressView::Style::Bar);
    root->addSubview(m_progressView);

    // Without an application instance the idle timer is left as it is; otherwise it ends up
    // disabled so the screen stays on during the upgrade.
    if (Application* application = Application::instance()) {
        application->setIdleTimerDisabled(false);
        application->setIdleTimerDisabled(true);
    }
    m_spinner->startAnimating();
    m_progressView->setHidden(true);
    // Even a zero delay defers the call to a later turn of the main run loop, after viewDidLoad
    // has returned.
    RunLoop::main().performAfterDelay(this, 0, [this] { delayedStartMigration(); },
        QStringLiteral("delayedStartMigration"));
}

void MigrationProgressViewController::viewWillAppear(bool animated)
{
    adjustForOrientation();
}

void MigrationProgressViewController::willAnimateRotationToInterfaceOrientation(int, double)
{
    adjustForOrientation();
}

void MigrationProgressViewController::delayedStartMigration()
{
    // With no delegate set, nothing starts the upgrade and the notice stays up.
    if (m_delegate)
        m_delegate->migrationProgressViewControllerStartMigration();
}

void MigrationProgressViewController::adjustForOrientation()
{
    // The subviews used below exist only once viewDidLoad has run.
    if (!isViewLoaded())
        return;
    const int orientation = interfaceOrientation();
    // Orientations 3 and 4 take the landscape layout, 1 and 2 the portrait one; any other value
    // leaves picture and frames as they were.
    if (orientation == 3 || orientation == 4) {
        m_backgroundImageView->setImage(Bundle::imageFromFile(QStringLiteral("Default-Landscape.png")));
        m_backgroundImageView->setFrame(QRectF(0, -20, 1024, 768));
        // The labels span 148..876 and the spinner 494..531, both centred near x = 512 of a
        // 1024-wide screen.
        m_mainMessageLabel->setFrame(QRectF(148, 472, 728, 39));
        m_subMessageLabel->setFrame(QRectF(148, 564, 728, 39));
        m_spinner->setFrame(QRectF(494, 519, 37, 37));
    } else if (orientation == 1 || orientation == 2) {
        m_backgroundImageView->setImage(Bundle::imageFromFile(QStringLiteral("Default-Portrait.png")));
        m_backgroundImageView->setFrame(QRectF(0, 0, 768, 1024));
        // Portrait centres the same parts near x = 384: 20 + 728/2 = 384 for the labels, 366 +
        // 37/2 ≈ 384 for the spinner.
        m_mainMessageLabel->setFrame(QRectF(20, 689, 728, 39));
        m_subMessageLabel->setFrame(QRectF(20, 781, 728, 39));
        m_spinner->setFrame(QRectF(366, 736, 37, 37));
    }
}
