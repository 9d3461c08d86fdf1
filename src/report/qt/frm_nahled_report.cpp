/*
 * A modal, maximised dialog that shows a report one page at a time. preparePreview() paginates
 * through the writer and fills the page count; showPage() reads a page, renderCurrent() draws it
 * onto a recorded canvas and turns its sheets into one image, and LayoutPreview() puts that image
 * into the scroll area. writer_.intCurrentPage holds the page shown, and the page buttons move it
 * through pageMoveTarget(). ClosePreview() releases the page file and the image once, whether it
 * is called from done() or from the destructor.
 */
#include "report/qt/frm_nahled_report.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/qt/painter_surface.h"
#include "platform/values.h"
#include "report/qt/frm_vlast_tisk.h"
#include "report/qt/report_host_qt.h"
#include "platform/qt/window_helpers.h"
#include "report/rtf_page.h"

namespace velan::report {

using platform::TwipsLayout;

namespace {
// Design places, twips.
constexpr double kTop = 120, kButtonW = 975, kButtonH = 375;
// The viewport's offset; kViewLeft also serves as its right and bottom margin, and half of
// kViewTop as the gap between the sheets of a page.
constexpr double kViewLeft = 240, kViewTop = 600;
}  // namespace

FrmNahled::FrmNahled(ReportWriter& writer, QtReportHost& host, QWidget* parent)
    : QDialog(parent), writer_(writer), host_(host) {
  setObjectName("frmNahled");
  setModal(true);
  const TwipsLayout t(this);
  // autoDefault is off, so no button becomes the default that Enter would press.
  auto button = [&](const char* name, const char* caption, double left) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    t.place(b, left, kTop, kButtonW, kButtonH);
    return b;
  };
  bttnTisk_ = button("bttnTisk", "Tisk", 240);
  bttnFirstPage_ = button("bttnFirstPage", "První", 1320);
  // The page buttons stand edge to edge after "První".
  bttnPrevPage_ = button("bttnPrevPage", "Předchozí", 1320 + kButtonW);
  bttnNextPage_ = button("bttnNextPage", "Další", 1320 + 2 * kButtonW);
  bttnLastPage_ = button("bttnLastPage", "Poslední", 1320 + 3 * kButtonW);
  // Placed at 0 for now; LayoutPreview moves it to the right edge of the viewport.
  bttnKonec_ = button("bttnKonec", "Konec", 0);

  const double w = kButtonW;
  double x = 1320 + 4 * kButtonW + w / 4;
  label1_ = new QLabel(QStringLiteral("Číslo stránky"), this);
  t.place(label1_, x, 240, 972, 252, true);
  // The next control starts from the label's actual right edge, read back from its geometry and
  // turned into twips, plus an eighth of a button width.
  x = t.twips(label1_->geometry().right() + 1) + w / 8;
  txtCisloStranky_ = new QLineEdit(this);
  txtCisloStranky_->setObjectName("txtCisloStranky");
  txtCisloStranky_->setReadOnly(true);
  t.place(txtCisloStranky_, x, kTop, 495, kButtonH);
  x += 495 + w / 4;
  label2_ = new QLabel(QStringLiteral("Počet stránek"), this);
  t.place(label2_, x, 240, 1092, 252, true);
  x = t.twips(label2_->geometry().right() + 1) + w / 8;
  txtPocetStranek_ = new QLineEdit(this);
  txtPocetStranek_->setObjectName("txtPocetStranek");
  txtPocetStranek_->setReadOnly(true);
  t.place(txtPocetStranek_, x, kTop, 495, kButtonH);

  picPodklad_ = new QScrollArea(this);
  picPodklad_->setObjectName("picPodklad");
  picPodklad_->setBackgroundRole(QPalette::Dark);
  picPodklad_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture1_ = new QLabel;
  picture1_->setObjectName("Picture1");
  picPodklad_->setWidget(picture1_);
  // Hidden until the first page is laid out; resizeEvent checks this.
  picPodklad_->hide();

  connect(bttnTisk_, &QPushButton::clicked, this, [this] {
    // The print dialog is made anew for each click and destroyed when exec returns.
    auto dialog = createPrintDialog();
    dialog->exec();
  });
  connect(bttnFirstPage_, &QPushButton::clicked, this, &FrmNahled::ShowFirstPage);
  connect(bttnPrevPage_, &QPushButton::clicked, this, &FrmNahled::ShowPrevPage);
  connect(bttnNextPage_, &QPushButton::clicked, this, &FrmNahled::ShowNextPage);
  connect(bttnLastPage_, &QPushButton::clicked, this, &FrmNahled::ShowLastPage);
  // reject goes through done(), which closes the preview.
  connect(bttnKonec_, &QPushButton::clicked, this, &QDialog::reject);

  // Maximised over the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

// The closed_ guard makes this a no-op after done().
FrmNahled::~FrmNahled() { ClosePreview(); }

QPushButton* FrmNahled::button(const char* name) const { return findChild<QPushButton*>(QString::fromLatin1(name)); }

QString FrmNahled::pageNumberText() const { return txtCisloStranky_->text(); }
QString FrmNahled::pageCountText() const { return txtPocetStranek_->text(); }

bool FrmNahled::preparePreview() {
  setWindowTitle(QStringLiteral("Výpis údajů z katastru nemovitostí k datu ") +
                 QString::fromStdString(platform::dateText(platform::today())));
  if (!writer_.Paginate()) return false;
  txtPocetStranek_->setText(QString::number(writer_.pageCount()));
  // The page shown first is the writer's current page, or 1 when that is below 1.
  return showPage(writer_.intCurrentPage >= 1 ? writer_.intCurrentPage : 1);
}

void FrmNahled::ShowPreview() {
  if (!preparePreview()) {
    // On failure the window is never shown, but the page file is still closed.
    ClosePreview();
    return;
  }
  exec();
}

bool FrmNahled::showPage(int page) {
  // On a failed read the shown page, its number and the writer's current page stay as they were.
  if (!writer_.ReadPage(page)) {
    host_.message("Stránku " + std::to_string(page) + " sestavy nelze přečíst.");
    return false;
  }
  // Set before renderCurrent, which passes it to RenderPage as the page number.
  writer_.intCurrentPage = page;
  txtCisloStranky_->setText(QString::number(page));
  renderCurrent();
  LayoutPreview();
  return true;
}

void FrmNahled::renderCurrent() {
  // The canvas has the printer's drawing area, so the page is laid out exactly as on paper.
  platform::RecordedSurface canvas(host_.previewMeasurerShared(), writer_.printerWidth(), writer_.printerHeight());
  RenderPage("{" + writer_.pageText() + "}", canvas, writer_.intCurrentPage, false);
  // One report page may come out as several sheets; shown_ keeps them all.
  shown_ = canvas.pages();
  const TwipsLayout t(this);
  if (shown_.size() == 1) {
    image_ = platform::renderPageImage(shown_.front(), t.dpi());
    return;
  }
  // The sheets of the page one below the other, a gap between them.
  std::vector<QImage> sheets;
  int height = 0, width = 0;
  // The first sheet adds no gap: two sheets 1000 pixels high with a gap of 20 give an image 2020
  // pixels high.
  const int gap = t.px(kViewTop / 2);
  for (const auto& sheet : shown_) {
    sheets.push_back(platform::renderPageImage(sheet, t.dpi()));
    height += sheets.back().height() + (sheets.size() > 1 ? gap : 0);
    width = std::max(width, sheets.back().width());
  }
  image_ = QImage(width, height, QImage::Format_RGB32);
  // The dark fill matches the scroll area's background, so the gaps look like the area behind the
  // pages.
  image_.fill(palette().color(QPalette::Dark));
  QPainter p(&image_);
  int y = 0;
  for (const QImage& sheet : sheets) {
    p.drawImage(0, y, sheet);
    y += sheet.height() + gap;
  }
}

void FrmNahled::LayoutPreview() {
  picture1_->setPixmap(QPixmap::fromImage(image_));
  picture1_->resize(image_.size());
  picPodklad_->show();
  const TwipsLayout t(this);
  const int left = t.px(kViewLeft), top = t.px(kViewTop);
  // Each side keeps at least 50 pixels, so the viewport does not vanish in a small window.
  picPodklad_->setGeometry(left, top, std::max(50, width() - 2 * left), std::max(50, height() - top - left));
  // "Konec" right-aligned with the viewport.
  bttnKonec_->move(picPodklad_->geometry().right() + 1 - bttnKonec_->width(), t.px(kTop));
}

void FrmNahled::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Before the first page (hidden area, null image) a resize lays nothing out.
  if (picPodklad_->isVisible() || !image_.isNull()) LayoutPreview();
}

void FrmNahled::movePage(PageMove m) {
  const MoveTarget target = pageMoveTarget(writer_, m);
  // A non-empty message means there is no page to move to; it is shown and the page stays.
  if (!target.message.empty()) {
    host_.message(target.message);
    return;
  }
  showPage(target.page);
}

std::unique_ptr<FrmVlastTisk> FrmNahled::createPrintDialog() {
  return std::make_unique<FrmVlastTisk>(writer_, host_.dialogs(), [this] { host_.printPages(writer_); }, this);
}

void FrmNahled::done(int result) {
  // The page file is closed before the dialog ends.
  ClosePreview();
  QDialog::done(result);
}

void FrmNahled::ClosePreview() {
  if (closed_) return;
  closed_ = true;
  // The page file is closed, then shown_ is reset to one empty page and the image is dropped.
  writer_.ClosePageFile(true);
  shown_.assign(1, platform::RecordedPage{});
  image_ = {};
  picture1_->clear();
}

}  // namespace velan::report
