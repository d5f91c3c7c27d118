/*
 * Implements the platform's timing, sound, dialog, screen, web and folder services on Linux with
 * Qt, passing most sound work to the single AudioOutput. Every deliberate pause (delay,
 * serveEvents) first reports its length to AudioOutput::programWaits, so the next timed tone keeps
 * that distance after the last one. playWavFor and beep store the tone's length in timedToneMs_
 * before any wait, because awaitTimedTone falls back on it when the output knows no timed tone.
 * Without a QApplication, dialogs give way to stderr and screen to defaults.
 */
#include "RealPlatform.h"
#include "RuntimeError.h"
#include "AudioCapture.h"
#include "AudioOutput.h"
#include "CommandLineArguments.h"
#include "FileDialogFilter.h"
#include "ProgramFolders.h"
#include "TerminationRequests.h"
#include "SaveDialog.h"
#include "SinkVolume.h"
#include "WebAddresses.h"
#include "WebTransfer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFileDialog>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace tonara {

// A wait of any length (a tone of a minute, the start-up's) still hears a
// termination request at once; window events wait for the loops that run them.
void RealPlatform::delay(int ms) {
    // A wait of zero or less returns before programWaits, so it adds nothing to the pause the next
    // timed tone keeps.
    if (ms <= 0) return;
    AudioOutput::instance().programWaits(ms);
    sleepServingTermination(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

qint64 RealPlatform::monotonicMs() {
    // A function-local static is started on the first call, so the milliseconds count from then,
    // not from the process start.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

QDateTime RealPlatform::now() { return QDateTime::currentDateTime(); }

void RealPlatform::onTerminationRequest(std::function<void()> handler) { installTerminationHandler(std::move(handler)); }

void RealPlatform::processEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void RealPlatform::serveEvents(int ms, const std::function<bool()>& done) {
    if (ms <= 0) return;
    // With no application there is no event loop to serve; delay reports the pause itself, so
    // returning here keeps it from being counted twice.
    if (!QCoreApplication::instance()) return delay(ms);
    AudioOutput::instance().programWaits(ms);
    // The timer's own event wakes the wait when nothing else comes.
    bool over = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // The lambda only sets the flag; the loop below checks it, and the timer is disconnected when
    // it goes out of scope.
    QObject::connect(&timer, &QTimer::timeout, [&over] { over = true; });
    timer.start(ms);
    // Events are served at least once before any check; done may be empty, and a true answer ends
    // the wait before the timer does.
    do {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } while (!over && !(done && done()));
}

void RealPlatform::endProgram(int exitCode) {
    // Waits at most 300 ms for sound already played to reach the listener; _exit then skips
    // destructors and atexit handlers, so fflush(nullptr) writes out every C stream first.
    AudioOutput::instance().letEndedSoundsPlayOut();
    std::fflush(nullptr);
    ::_exit(exitCode);
}

void RealPlatform::playWav(const QString& path, bool loop) { AudioOutput::instance().playWav(path, loop); }
void RealPlatform::playWavFor(const QString& path, int durationMs) {
    AudioOutput::instance().playWav(path, true, durationMs);
    // Stored as the length awaitTimedTone waits when the output reports no timed tone.
    timedToneMs_ = durationMs;
}

// By the output's clock, which the program's own may drift against; without
// an output, the program's clock is all there is.
void RealPlatform::awaitTimedTone(const std::function<bool()>& servingUntil) {
    // Serving events passes stopMayCutIt as true, so the end is reported 80 ms ahead of the fade
    // instead of 200, leaving a Stop the tone still sounding.
    const auto wait = [&](int ms) { servingUntil ? serveEvents(ms, servingUntil) : delay(ms); };
    for (;;) {
        const std::optional<int> left = AudioOutput::instance().msUntilTimedToneEnds(bool(servingUntil));
        // No timed tone known (no output, or its fade not placed within 500 ms): the stored length
        // is waited once and nothing more.
        if (!left) return wait(timedToneMs_);
        if (*left <= 0 || (servingUntil && servingUntil())) return;
        // After waking, the output is asked again, because its clock may show time left that the
        // program's clock counted as gone.
        wait(*left);
    }
}

void RealPlatform::silenceWav() { AudioOutput::instance().silenceWav(); }
void RealPlatform::beep(int pitch, int durationMs) {
    // Nothing sounds and timedToneMs_ keeps its earlier value.
    if (durationMs <= 0) return;
    AudioOutput::instance().beep(pitch, durationMs);
    timedToneMs_ = durationMs;
    awaitTimedTone();
}
std::unique_ptr<ToneStream> RealPlatform::openToneStream(const QString& wavPath) {
    return AudioOutput::instance().openToneStream(wavPath);
}
std::unique_ptr<ToneStream> RealPlatform::openSoundStream(std::shared_ptr<const PcmSound> sound) {
    return AudioOutput::instance().openToneStream(std::move(sound));
}
std::unique_ptr<CaptureDevice> RealPlatform::openCapture(const QString& device, const CaptureFormat& format,
                                                         CaptureReceiver& receiver) {
    // The output connects to the sound server first, so that the thread
    // both talk to it on runs at the output's real-time priority.
    AudioOutput::instance().outputRate();
    return openPulseCapture(device, format, receiver);
}
CaptureSources RealPlatform::captureSources() { return pulseCaptureSources(); }
std::unique_ptr<SignalStream> RealPlatform::openSignalStream() {
    auto stream = AudioOutput::instance().openSignalStream();
    // Only when no output can be opened does the stream come back empty.
    if (!stream) raise(err::DeviceUnavailable);
    return stream;
}

int RealPlatform::outputRate() { return AudioOutput::instance().outputRate(); }
void RealPlatform::setOutputVolume(double gain) { AudioOutput::instance().setVolume(gain); }
void RealPlatform::setPlayerChannels(double left, double right) {
    AudioOutput::instance().setPlayerChannels(left, right);
}

DeviceVolume RealPlatform::outputDeviceVolume() { return pulseSinkVolume(); }
bool RealPlatform::setOutputDeviceVolume(double level, bool muted) { return setPulseSinkVolume(level, muted); }

int RealPlatform::messageBox(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) {
    // Without a QApplication there is no box: the text goes to stderr and the answer is No for
    // YesNo, Ok otherwise.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return buttons == MessageButtons::YesNo ? kAnswerNo : kAnswerOk;
    }
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::None: break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return kAnswerOk;
}

QString RealPlatform::openFileName(const QString& title, const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(qtNameFilters(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    // A cancelled dialog or one with no file selected yields an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

ScreenInfo RealPlatform::screen() {
    ScreenInfo info;
    // Without a GUI application or a primary screen, the fields keep ScreenInfo's defaults.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = app->primaryScreen()) {
            info.dpiX = qRound(s->logicalDotsPerInchX());
            // Logical size times the pixel ratio gives device pixels, for example 1280 by 720 at
            // 1.5 gives 1920 by 1080.
            const QSize px = s->size() * s->devicePixelRatio();
            info.widthPx = px.width();
            info.heightPx = px.height();
        }
    }
    return info;
}

QString RealPlatform::saveFileName(const QString& filter, const QString& fileName) {
    return askSaveFileName(filter, fileName);
}

// Linux answers what Windows tells a program without a manifest on every
// release since Windows 8: version 6.2 of the NT family.
VersionAnswer RealPlatform::queryVersion() { return VersionAnswer{1, 2, 6, 2}; }

void RealPlatform::openUrl(const QString& address) {
    // An address isWebAddress rejects is ignored with no message.
    if (isWebAddress(address)) QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

std::optional<QByteArray> RealPlatform::download(const QString& address) { return webDownload(address); }
QString RealPlatform::upload(const QByteArray& data, const QString& address) { return webUpload(data, address); }

QString RealPlatform::findProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

QString RealPlatform::commandLine() {
    QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    // The first argument is the program's own path and is not part of the command line.
    if (!args.isEmpty()) args.removeFirst();
    return readArguments(args, namesAToneFile).operands;
}

namespace {
// The executable does not move while it runs: looked up once.
const ProgramFolders& ownFolders() {
    static const ProgramFolders folders = programFoldersOf(QCoreApplication::applicationDirPath());
    return folders;
}
} // namespace

QString RealPlatform::companionFolder() { return ownFolders().companions; }
QString RealPlatform::dataFolder() { return ownFolders().data; }
QString RealPlatform::programPath() { return QCoreApplication::applicationFilePath(); }

} // namespace tonara
