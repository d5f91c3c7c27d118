// The uploader's side of the hand-over, on a fake platform.
#include "OnlineRig.h"
#include "UploadHandOver.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace tonara::test {

namespace {

struct UploaderRig : OnlineRig {
    explicit UploaderRig(const QString& address = "http://127.0.0.1:9/upload/") {
        if (address.isEmpty()) upload.unset("TONARA_UPLOAD_URL");
        else upload.set("TONARA_UPLOAD_URL", address);
    }
    void handOver(const QString& local, const QString& name) { writeBytes(env.temp("snd.ini"), (local + "\r\n" + name + "\r\n").toLatin1()); }
    ScopedEnvironment upload;
};

} // namespace

TEST(Uploader, SendsTheHandedOverFileUnderItsUploadName) {
    struct Case {
        const char* address;
        const char* local; // a bare name, or "<temp>" for the full path
        const char* target;
    };
    const Case cases[] = {{"http://127.0.0.1:9/upload/", "error.log", "http://127.0.0.1:9/upload/517error.log"},
                          {"http://127.0.0.1:9/upload", "error.log", "http://127.0.0.1:9/upload/517error.log"},
                          {"ftp://u:p@127.0.0.1:21/", "<temp>", "ftp://u:p@127.0.0.1:21/517error.log"}};
    for (const Case& c : cases) {
        UploaderRig rig(c.address);
        writeBytes(rig.env.temp("error.log"), "Error number:  53\r\n");
        rig.handOver(QString(c.local) == "<temp>" ? rig.env.temp("error.log") : c.local, "517error.log");
        EXPECT_EQ(sendHandedOverFile(), "") << c.address;
        ASSERT_EQ(rig.env.fake.count("upload"), 1) << c.address;
        EXPECT_EQ(rig.env.fake.last("upload")->text, c.target);
        EXPECT_EQ(rig.env.fake.last("upload")->data, "Error number:  53\r\n");
        EXPECT_FALSE(QFile::exists(rig.env.temp("snd.ini"))) << "the hand-over is used up";
        EXPECT_EQ(QDir(rig.env.temp()).entryList(QDir::Files), QStringList{"error.log"}) << "nothing left behind";
    }
}

TEST(Uploader, WithoutAnUploadAddressNothingIsSent) {
    UploaderRig rig("");
    writeBytes(rig.env.temp("userdata.txt"), "log");
    rig.handOver(rig.env.temp("userdata.txt"), "517.txt");
    EXPECT_EQ(sendHandedOverFile(), "");
    EXPECT_EQ(rig.env.fake.count("upload"), 0);
    EXPECT_FALSE(QFile::exists(rig.env.temp("snd.ini")));
}

TEST(Uploader, RefusesWhatItShouldNotSend) {
    struct Case {
        const char* what;
        QString local;
        QString name;
    };
    const Case cases[] = {{"a name that climbs out", "userdata.txt", "../517.txt"},
                          {"a name with a folder", "userdata.txt", "a/517.txt"},
                          {"a hidden name", "userdata.txt", ".517.txt"},
                          {"a name with a blank", "userdata.txt", "517 .txt"},
                          {"a query", "userdata.txt", "517.txt?x=1"},
                          {"a file outside the temporary folder", "/etc/hostname", "517.txt"},
                          {"a missing file", "missing.txt", "517.txt"},
                          {"a link out of the folder", "link.txt", "517.txt"},
                          {"a hard link to a file of the user's", "hard.txt", "517.txt"},
                          {"a FIFO", "fifo.txt", "517.txt"},
                          {"another user's file", "theirs.txt", "517.txt"}};
    for (const Case& c : cases) {
        UploaderRig rig;
        writeBytes(rig.env.temp("userdata.txt"), "log");
        QFile::link("/etc/hostname", rig.env.temp("link.txt"));
        writeBytes(rig.env.appData("private.txt"), "the user's own");
        ASSERT_EQ(::link(QFile::encodeName(rig.env.appData("private.txt")).constData(),
                         QFile::encodeName(rig.env.temp("hard.txt")).constData()),
                  0);
        ::mkfifo(QFile::encodeName(rig.env.temp("fifo.txt")).constData(), 0600);
        writeBytes(rig.env.temp("theirs.txt"), "theirs");
        // Without root the file stays ours, and the case only repeats that a file of ours is sent.
        if (QString(c.what) == "another user's file" &&
            ::chown(QFile::encodeName(rig.env.temp("theirs.txt")).constData(), 65534, 65534) != 0)
            continue;
        rig.handOver(c.local, c.name);
        EXPECT_NE(sendHandedOverFile(), "") << c.what;
        EXPECT_EQ(rig.env.fake.count("upload"), 0) << c.what;
    }
}

TEST(Uploader, AMissingOrIncompleteHandOverSendsNothing) {
    for (const QByteArray& content : {QByteArray(), QByteArray("userdata.txt\r\n"), QByteArray("\r\n517.txt\r\n")}) {
        UploaderRig rig;
        writeBytes(rig.env.temp("userdata.txt"), "log");
        if (!content.isEmpty()) writeBytes(rig.env.temp("snd.ini"), content);
        EXPECT_NE(sendHandedOverFile(), "") << content.toStdString();
        EXPECT_EQ(rig.env.fake.count("upload"), 0);
    }
}

TEST(Uploader, AFailedUploadSaysWhyWithoutThePassword) {
    UploaderRig rig("ftp://tonara:secret@127.0.0.1:21/");
    rig.env.fake.uploadRefusal = "Login denied";
    writeBytes(rig.env.temp("error.log"), "x");
    rig.handOver("error.log", "517error.log");
    const QString problem = sendHandedOverFile();
    EXPECT_TRUE(problem.contains("Login denied")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("517error.log")) << problem.toStdString();
    EXPECT_FALSE(problem.contains("secret")) << problem.toStdString();
}

} // namespace tonara::test
