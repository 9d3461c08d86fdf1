/*
 * Builds the "Náhled" dialog out of sizes given in twips: a row of four page buttons, a boxed page
 * caption and "Konec", a scroll area whose label carries the page image, and an empty strip along
 * the bottom. A PreviewNavigator keeps the current page and its caption. Each button click goes
 * through clickPage to the navigator, and when the navigator reports a move, showCurrent renders
 * that page's recorded canvas into an image at the window's resolution. The constructor and every
 * show both call activate, so the window opens on the navigator's first page.
 */
#include "report/qt/frm_preview_image.h"

#include <QGuiApplication>
#include <QScreen>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/qt/painter_surface.h"
#include "platform/qt/window_helpers.h"

namespace velan::report {

namespace {
// Turns a design size in twips into whole pixels at the widget's horizontal logical DPI, falling
// back to 96 when the DPI is not positive, and adds 0.5 before truncating. At 96 DPI the 1332-twip
// button width gives 88.8 + 0.5, which is 89 px.
int px(const QWidget* w, double twips) {
  return static_cast<int>(platform::twipsToDots(twips, w->logicalDpiX() > 0 ? w->logicalDpiX() : 96) + 0.5);
}
}  // namespace

FrmPreview::FrmPreview(const PreviewPages& pages, QWidget* parent) : QDialog(parent), pages_(pages) {
  setWindowTitle(QStringLiteral("Náhled"));
  setModal(true);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(px(this, 240), px(this, 120), px(this, 100), 0);
  top->setSpacing(px(this, 108));
  const char* captions[4] = {"První", "Další", "Předchozí", "Poslední"};
  for (int i = 0; i < 4; ++i) {
    pg_[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    pg_[i]->setFixedSize(px(this, 1332), px(this, 372));
    // The lambda captures the index, so clickPage gets 0 for "První", 1 for "Další", 2 for
    // "Předchozí" and 3 for "Poslední", in the order of the captions.
    connect(pg_[i], &QPushButton::clicked, this, [this, i] { clickPage(i); });
    top->addWidget(pg_[i]);
  }
  top->addSpacing(px(this, 250));
  cPAge_ = new QLabel(this);
  cPAge_->setFrameShape(QFrame::Box);
  cPAge_->setAlignment(Qt::AlignCenter);
  cPAge_->setMinimumSize(px(this, 1092), px(this, 372));
  top->addWidget(cPAge_);
  top->addStretch(1);
  // "Konec" ends where the page area ends.
  cmdClose_ = new QPushButton(QStringLiteral("Konec"), this);
  cmdClose_->setObjectName(QStringLiteral("Konec"));
  cmdClose_->setFixedSize(px(this, 1212), px(this, 372));
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
  top->addWidget(cmdClose_);

  area_ = new QScrollArea(this);
  // The label keeps the image's own size, so a page bigger than the viewport scrolls instead of
  // being squeezed; showCurrent sizes the label itself.
  area_->setWidgetResizable(false);
  area_->setBackgroundRole(QPalette::Window);
  picChild_ = new QLabel;
  // The pixmap is stretched to the label's size, and showCurrent sets that size to the image's, so
  // the page shows at 1:1.
  picChild_->setScaledContents(true);
  area_->setWidget(picChild_);

  auto* strip = new QWidget(this);  // the empty strip along the bottom edge
  strip->setFixedHeight(px(this, 240));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(px(this, 100), 0, px(this, 100), px(this, 100));
  outer->setSpacing(px(this, 100));
  outer->addLayout(top);
  outer->addWidget(area_, 1);
  outer->addWidget(strip);
  // Maximised over the screen, also where no window manager maximises it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  activate();
}

void FrmPreview::showModal(PreviewPages& pages, QWidget* parent) {
  {
    // The dialog lives in its own scope, so it is destroyed, and no longer refers to pages, before
    // pages.reset discards the canvases it showed.
    FrmPreview w(pages, parent);
    w.exec();
  }
  pages.reset();
}

void FrmPreview::activate() {
  nav_.activate(pages_.maxPage);
  showCurrent();
}

void FrmPreview::clickPage(int index) {
  // The page is rendered again only when the navigator reports that the click changed something;
  // otherwise the image and the caption stay.
  if (nav_.click(index)) showCurrent();
}

QString FrmPreview::pageCaption() const { return cPAge_->text(); }

QImage FrmPreview::pageImage() const {
  const QPixmap pm = picChild_->pixmap();
  return pm.toImage();
}

void FrmPreview::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Every show starts again from the first page, so a window shown again does not resume where it
  // was left.
  activate();
}

void FrmPreview::showCurrent() {
  cPAge_->setText(QString::fromStdString(nav_.caption()));
  // The wait cursor lasts until the function returns, so it covers the render below.
  const platform::WaitCursor busy;
  // A canvas that could not be made shows as an empty page.
  const int k = nav_.current();
  // A missing canvas is shown as a page with page 0's width and height and nothing drawn on it, so
  // the page area keeps the size of a page.
  const platform::RecordedPage page =
      pages_.hasCanvas(k) ? pages_.page(k) : platform::RecordedPage{pages_.page(0).width, pages_.page(0).height, {}};
  // This is the same DPI fallback as px, so the image and the layout agree.
  const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  const QImage img = platform::renderPageImage(page, dpi);
  picChild_->setPixmap(QPixmap::fromImage(img));
  picChild_->resize(img.size());  // the scroll position stays
}

}  // namespace velan::report
