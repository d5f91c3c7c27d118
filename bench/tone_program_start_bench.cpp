// How soon a substitute tone program sounds once it is started: from the
// start of the process to its first sample that is not silence at the sound
// server's sink, beside paplay started the same way with a tone at the
// sink's rate; and, as the tone-file player uses them, how long each sounds
// when it is ended 501 or 251 ms after its start (a start that sounds late
// is heard short), beside paplay ended the same way. Run it with a sound
// server (tests/sound-server.sh) from the build's bin folder, where the tone
// programs lie.
//   tone_program_start_bench [trials]
#include "SinkRecording.h"
#include "ToneRequest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace tonara;
using namespace tonara::test;

namespace {

// Anything but digital silence: the tones fade in from zero.
constexpr int kSoundThreshold = 1;

struct Summary {
    double median = 0, least = 0, most = 0;
};

Summary summary(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

struct Run {
    bool heard = false;
    ToneSpan tone; // in what the sink played from the program's start on
};

// Starts the program after a quiet spell, lets sounding() record until it is
// to end (and say whether it was heard), ends it and finds its tone.
template <class Sounding>
Run recordedRun(SinkRecorder& recorder, const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment, Sounding sounding) {
    recorder.keepRecording(300);
    recorder.drain();
    const qint64 started = recorder.position();
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    const bool heard = sounding();
    child.kill();
    child.waitForFinished(2000);
    recorder.keepRecording(300);
    const ToneSpan tone = findTone(recorder.samples(started), kSoundThreshold);
    recorder.drain();
    return {heard, tone};
}

// Milliseconds from the start of the program to its first sound at the
// sink; negative when it made none within a second.
double startToSound(SinkRecorder& recorder, const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment) {
    const Run run = recordedRun(recorder, program, arguments, environment, [&] {
        const bool heard = recorder.waitForSound(kSoundThreshold, 1000);
        recorder.keepRecording(50);
        return heard;
    });
    return run.heard && run.tone.found() ? msOf(run.tone.onset) : -1;
}

// Milliseconds the program sounds at the sink when it is ended endAfterMs
// after its start; negative when it made no sound.
double lengthWhenEnded(SinkRecorder& recorder, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, int endAfterMs) {
    const Run run = recordedRun(recorder, program, arguments, environment, [&] {
        recorder.keepRecording(endAfterMs);
        return true;
    });
    return run.tone.found() ? run.tone.ms() : -1;
}

void row(const char* what, const std::vector<double>& values, int trials) {
    const Summary s = summary(values);
    std::printf("%-28s median %6.1f ms   range %6.1f to %6.1f ms   (%zu of %d trials heard)\n", what, s.median,
                s.least, s.most, values.size(), trials);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;
    qputenv("TEMP", dir.path().toLocal8Bit());
    writeToneRequest(pitchRequestLine(1000));
    const QString wav = writePeerTone(dir.filePath("paplay.wav"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TEMP", dir.path());
    // The tone programs sound while their owner lives.
    environment.insert("TONARA_OWNER_PID", QString::number(QCoreApplication::applicationPid()));
    SinkRecorder recorder;
    QString why;
    if (!recorder.start(why)) {
        std::fprintf(stderr, "no recording: %s\n", qPrintable(why));
        return 1;
    }
    const QString folder = QCoreApplication::applicationDirPath();
    std::vector<double> sound32, sound16, paplay;
    // Interleaved, so that a busy moment of the machine falls on all alike.
    for (int trial = 0; trial < trials; ++trial) {
        for (auto [program, into] : {std::pair{QString("sound32.dll"), &sound32}, std::pair{QString("SOUND16.DLL"), &sound16}})
            if (const double ms = startToSound(recorder, folder + "/" + program, {}, environment); ms >= 0)
                into->push_back(ms);
        if (const double ms = startToSound(recorder, "paplay", {wav}, environment); ms >= 0) paplay.push_back(ms);
    }
    std::printf("start to first sound at a %d Hz sink, %d trials each:\n", kSinkRate, trials);
    row("sound32.dll", sound32, trials);
    row("SOUND16.DLL", sound16, trials);
    row("paplay", paplay, trials);
    for (const int endAfterMs : {501, 251}) {
        std::vector<double> ours, peer;
        for (int trial = 0; trial < trials; ++trial) {
            if (const double ms = lengthWhenEnded(recorder, folder + "/sound32.dll", {}, environment, endAfterMs); ms >= 0)
                ours.push_back(ms);
            if (const double ms = lengthWhenEnded(recorder, "paplay", {wav}, environment, endAfterMs); ms >= 0)
                peer.push_back(ms);
        }
        std::printf("sounding when ended %d ms after the start:\n", endAfterMs);
        row("sound32.dll", ours, trials);
        row("paplay", peer, trials);
        if (!ours.empty() && !peer.empty())
            std::printf("%-28s %.3f\n", "ratio of medians", summary(ours).median / summary(peer).median);
    }
    return 0;
}
