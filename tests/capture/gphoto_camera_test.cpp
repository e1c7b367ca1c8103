/*
 * Checks the camera backend built on libgphoto2: reading network ports from a variable, listing
 * bodies, opening sessions, properties, releases and downloads. PtpIpCamera is a small camera that
 * runs on a thread of its own and speaks PTP/IP over loopback sockets, so the real library does
 * the talking. A test starts the camera, names its port in the environment, finds the body with
 * BodyOn and then compares the answers of the body with the state of the fixture. HeldBody
 * replaces the library's start of a session to play a body in use. The last tests drive the same
 * camera through TAppMaster.
 */
#include "capture/camera_session.h"
#include "capture/gphoto_camera.h"
#include "capture/simulated_camera.h"
#include "core/jpeg_codec.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <gphoto2/gphoto2.h>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace stillcam;

// A loopback port nobody listens on.
int ClosedPort()
{
    // Binding to port 0 lets the system pick a free port and getsockname tells which. The socket
    // is closed without ever listening, so a connection to that port is refused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Sets an environment variable for the length of a scope. The destructor removes the variable and
// does not bring back an earlier value. The name is kept as a pointer, so it must outlive the
// object; string literals do.
class Env {
public:
    Env(const char* name, const QString& value) : name_(name) { qputenv(name, value.toUtf8()); }
    ~Env() { qunsetenv(name_); }

private:
    const char* name_;
};

TEST(GPhotoCamera, PtpIpPortsAreReadFromTheVariable)
{
    // Four of the twelve entries hold: spaces are trimmed, and a host takes one port or two, each
    // from 1 to 65535. An entry without a host or port, with port 0, 70000 or letters, with a
    // slash in the host or with a third port is dropped without spoiling its neighbours.
    const auto ports = gphotocam::ParsePtpIpPorts("127.0.0.1:15740; camera.local:1234 ;nohost;:80;h:0;h:70000;"
                                                  "bad/host:5;h:x;10.0.0.2:99;h:1:2;h:1:2:3;h:1:0");
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].path.toStdString(), "ptpip:127.0.0.1:15740");
    EXPECT_EQ(ports[0].model.toStdString(), "PTP/IP Camera");
    EXPECT_EQ(ports[1].path.toStdString(), "ptpip:camera.local:1234");
    EXPECT_EQ(ports[2].path.toStdString(), "ptpip:10.0.0.2:99");
    EXPECT_EQ(ports[3].path.toStdString(), "ptpip:h:1:2");
    EXPECT_TRUE(gphotocam::ParsePtpIpPorts("").empty());
}

TEST(GPhotoCamera, RealBodiesStandAsideWhileSimulatedOnesAreConfigured)
{
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", "127.0.0.1:" + QString::number(ClosedPort()));
    {
        // The inner scope removes the simulated bodies again before the second listing, while the
        // network port stays configured throughout.
        Env simulated("ZOETRIX_STILL_CAMERAS", "Sim=canon:testsrc=size=64x48");
        EXPECT_TRUE(gphotocam::Backend()->List().empty());
    }
    // Without simulated bodies the same backend lists the configured port.
    const auto listed = gphotocam::Backend()->List();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front()->Info().description.toStdString(), "PTP/IP Camera");
}

TEST(GPhotoCamera, AListingAfterADetectionAheadHasTheSameBodies)
{
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", "127.0.0.1:" + QString::number(ClosedPort()));
    {
        Env simulated("ZOETRIX_STILL_CAMERAS", "Sim=canon:testsrc=size=64x48");
        // With simulated bodies configured no detection is started, and the thread that comes back
        // is an empty one.
        EXPECT_FALSE(gphotocam::DetectAhead().joinable());
    }
    // The reference listing is made before any detection runs ahead, so it shows what a direct
    // detection finds.
    const auto fresh = gphotocam::Backend()->List();
    for (int round = 0; round < 2; ++round) {
        // The thread joins at the end of each round, so the second round starts with no detection
        // still running.
        std::jthread ahead = gphotocam::DetectAhead();
        ASSERT_TRUE(ahead.joinable());
        // The first listing takes the detection's bodies (waiting for it); the next detects again.
        for (int listing = 0; listing < 2; ++listing) {
            const auto listed = gphotocam::Backend()->List();
            ASSERT_EQ(listed.size(), fresh.size()) << round << " " << listing;
            for (size_t i = 0; i < listed.size(); ++i)
                EXPECT_EQ(listed[i]->Info().description, fresh[i]->Info().description);
        }
    }
}

TEST(GPhotoCamera, ABodyThatCannotBeReachedIsReportedGone)
{
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", "127.0.0.1:" + QString::number(ClosedPort()));
    const auto listed = gphotocam::Backend()->List();
    ASSERT_FALSE(listed.empty());
    const auto& body = listed.front();
    // Listing does not connect, so the closed port shows up as a body and the failure comes only
    // here. Closing still succeeds although no session was opened.
    EXPECT_EQ(body->OpenSession(), ErrDisconnected);
    qint64 value = 0;
    EXPECT_EQ(body->GetProperty(kAv, value), ErrDisconnected);
    EXPECT_EQ(body->SendCommand(kTakePicture, 0), ErrDisconnected);
    EXPECT_EQ(body->CloseSession(), Ok);
}

// --- a PTP/IP camera on the loopback, just enough of the protocol for libgphoto2's generic PTP driver

class Bytes {
public:
    // Holds the bytes written so far. Each writer returns the object itself, so a packet can be
    // built in one chained expression and taken from here at its end.
    QByteArray data;
    Bytes& u8(quint8 v) { return raw(&v, 1); }
    Bytes& u16(quint16 v) { return le(v, 2); }
    Bytes& u32(quint32 v) { return le(v, 4); }
    Bytes& u64(quint64 v) { return le(v, 8); }
    // A PTP string: a length in characters with the final zero, then UTF-16LE.
    Bytes& str(const QString& text)
    {
        // An empty string is the single byte 0, with no final zero character. Otherwise the count
        // includes that character: "1.0" is the byte 4 and then four 16-bit units, 9 bytes in all.
        // The count is one byte, so a text may have at most 254 characters.
        if (text.isEmpty())
            return u8(0);
        u8(quint8(text.size() + 1));
        for (const QChar c : text)
            u16(c.unicode());
        return u16(0);
    }
    // A PTP array: a 32-bit count, then the elements. An empty one is just the count 0.
    Bytes& u16s(const QVector<quint16>& values)
    {
        u32(quint32(values.size()));
        for (const quint16 v : values)
            u16(v);
        return *this;
    }
    Bytes& u32s(const QVector<quint32>& values)
    {
        u32(quint32(values.size()));
        for (const quint32 v : values)
            u32(v);
        return *this;
    }

private:
    Bytes& raw(const void* p, int n)
    {
        data.append(static_cast<const char*>(p), n);
        return *this;
    }
    Bytes& le(quint64 v, int n)
    {
        // Lowest byte first, whatever the byte order of the machine: 0x1001 in two bytes becomes
        // 01 10.
        for (int i = 0; i < n; ++i)
            data.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
};

// Reads a little-endian number from its highest byte down. The cast to quint8 matters, because a
// char of 0x80 or more could be negative and would set the higher bits. The caller must make sure
// that four bytes exist at the position.
quint32 Le32(const QByteArray& b, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}
quint16 Le16(const QByteArray& b, int at) { return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8)); }

// Plays one camera for one session. The constructor opens the port and starts a thread in Serve,
// which answers requests until the session ends; after that no further connection is accepted.
// Properties, objects, seen operations and the two channel descriptors are shared with the test's
// thread under mutex_.
class PtpIpCamera {
public:
    struct Property {
        quint16 type;  // 4: UINT16, 6: UINT32
        quint32 value;
        // The first entry is also sent as the default value, so the list must not be empty.
        QVector<quint32> allowed;
    };

    // nikon: the body speaks the Nikon extension, with its live view on, its zoom ratio and its AF area.
    explicit PtpIpCamera(QByteArray jpeg, bool nikon = false) : jpeg_(std::move(jpeg)), nikon_(nikon)
    {
        // The table is filled before the thread exists, so no lock is needed here.
        props_ = {{0x5007, {4, 560, {400, 560, 800, 1100}}},  // f-number x100
                  {0x500D, {6, 80, {333, 80, 40}}},           // exposure time in 0.1 ms
                  {0x500F, {4, 100, {100, 200, 400}}},        // ISO
                  {0x5005, {4, 2, {2, 4, 6}}},                // white balance: auto, daylight, tungsten
                  {0x500E, {4, 1, {1, 2}}}};                  // program: manual, program
        if (nikon_) {
            props_[0xD1A2] = {2, 1, {0, 1}};           // live view on
            props_[0xD1A3] = {2, 0, {0, 2, 4, 6, 7}};  // zoom ratio: the whole view .. 200 %
        }
        // The socket already listens when the constructor returns, so a client can connect at
        // once, even before the thread reaches accept.
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, once the members that Serve uses are set.
        thread_ = std::thread([this] { Serve(); });
    }
    ~PtpIpCamera()
    {
        // The order matters: shutting down the listener wakes a Serve that waits in accept, and
        // Drop wakes one that waits for the next packet. Joining first would wait for a client
        // that may never come.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        Drop();
        thread_.join();
    }

    int port() const { return port_; }
    // Ask only for codes in the table: indexing adds a missing one, and the body would then answer
    // for it.
    quint32 Value(quint16 code)
    {
        std::lock_guard lock(mutex_);
        return props_[code].value;
    }
    QString Text(quint16 code)
    {
        std::lock_guard lock(mutex_);
        return texts_[code].value;
    }
    // The AF area the body was last told, as (x, y).
    QPoint AfArea()
    {
        std::lock_guard lock(mutex_);
        return afArea_;
    }
    bool SawOperation(quint16 code)
    {
        std::lock_guard lock(mutex_);
        return operations_.contains(code);
    }
    // The body goes away: both channels close.
    void Drop()
    {
        // The channels are shut down but not closed, because Serve may be reading them. It sees
        // the end of the stream and closes them itself; a descriptor closed here could be handed
        // out again while still in use there.
        std::lock_guard lock(mutex_);
        for (int* fd : {&command_, &event_})
            if (*fd >= 0)
                shutdown(*fd, SHUT_RDWR);
    }

private:
    bool ReadAll(int fd, char* to, int size)
    {
        // TCP may deliver a packet in pieces, so reading goes on until the size is reached. End of
        // stream and an error both give false; a size of 0 succeeds without reading.
        for (int got = 0; got < size;) {
            const ssize_t n = read(fd, to + got, size_t(size - got));
            if (n <= 0)
                return false;
            got += int(n);
        }
        return true;
    }
    // One packet: its type and its payload.
    bool Receive(int fd, quint32& type, QByteArray& payload)
    {
        QByteArray header(8, '\0');
        if (!ReadAll(fd, header.data(), 8))
            return false;
        const quint32 length = Le32(header, 0);
        type = Le32(header, 4);
        // The length counts the 8 header bytes. A smaller one would wrap around in the subtraction
        // below, and the limit of 64 MiB keeps a damaged header from asking for a huge buffer.
        if (length < 8 || length > (64u << 20))
            return false;
        payload = QByteArray(int(length - 8), '\0');
        return ReadAll(fd, payload.data(), payload.size());
    }
    void Send(int fd, quint32 type, const QByteArray& payload)
    {
        // The length includes the header, so an empty payload goes out as a packet of 8 bytes.
        QByteArray packet = Bytes().u32(quint32(payload.size() + 8)).u32(type).data + payload;
        // A write may take only part of the packet. On an error the rest is dropped, and Serve
        // notices the broken channel at its next read.
        for (qsizetype sent = 0; sent < packet.size();) {
            const ssize_t n = write(fd, packet.constData() + sent, size_t(packet.size() - sent));
            if (n <= 0)
                return;
            sent += n;
        }
    }
    void SendData(quint32 transaction, const QByteArray& data)
    {
        // A data phase opens with a packet that announces the total size; here everything else
        // follows in a single closing packet. The response is sent separately, after the data.
        Send(command_, 9, Bytes().u32(transaction).u64(quint64(data.size())).data);
        Send(command_, 12, Bytes().u32(transaction).data + data);
    }
    void Respond(quint32 transaction, quint16 code, const QVector<quint32>& params = {})
    {
        Bytes b;
        b.u16(code).u32(transaction);
        for (const quint32 p : params)
            b.u32(p);
        Send(command_, 7, b.data);
    }
    int Accept()
    {
        const int fd = accept(listener_, nullptr, nullptr);
        return fd;
    }

    void Serve()
    {
        // The client opens two connections in a fixed order: the command channel, greeted by type
        // 1 and answered with 2, then the event channel, greeted by type 3 and answered with 4.
        // Anything else ends the service.
        const int command = Accept();
        if (command < 0)
            return;
        quint32 type = 0;
        QByteArray payload;
        if (!Receive(command, type, payload) || type != 1) {
            close(command);
            return;
        }
        // Connection number 1, a 16-byte identifier, the name and the protocol version. The name
        // is written letter by letter because here it ends with a zero and has no length in front,
        // as Bytes::str would add.
        Send(command, 2, Bytes().u32(1).data + QByteArray(16, '\x5A') + Bytes().u16('F').u16('x').u16(0).u32(0x00010000).data);
        const int event = Accept();
        if (event < 0) {
            close(command);
            return;
        }
        if (!Receive(event, type, payload) || type != 3) {
            close(command);
            close(event);
            return;
        }
        Send(event, 4, {});
        {
            // The descriptors become visible to Drop only once both channels stand; until then it
            // finds -1 and does nothing.
            std::lock_guard lock(mutex_);
            command_ = command;
            event_ = event;
        }
        while (Receive(command, type, payload)) {
            // A request holds 4 bytes of data phase, 2 of operation code and 4 of transaction
            // number, so 10 is the least. Other packets are skipped without an answer.
            if (type != 6 || payload.size() < 10)
                continue;
            const quint16 code = Le16(payload, 4);
            const quint32 transaction = Le32(payload, 6);
            QVector<quint32> params;
            // Parameters are whatever whole 32-bit words follow the fixed part: a payload of 18
            // bytes carries two.
            for (int at = 10; at + 4 <= payload.size(); at += 4)
                params << Le32(payload, at);
            {
                std::lock_guard lock(mutex_);
                // Recorded before the answer goes out, so a test that has its answer will find the
                // operation in SawOperation.
                operations_.insert(code, true);
            }
            if (!Operation(code, transaction, params))
                break;
        }
        // Closing and resetting to -1 happen under one lock, so Drop cannot shut down a number
        // that already belongs to another socket.
        std::lock_guard lock(mutex_);
        close(command_);
        close(event_);
        command_ = event_ = -1;
    }

    QByteArray DeviceInfo()
    {
        Bytes b;
        // The vendor extension number tells the driver which maker's codes to expect. 0 stands for
        // a plain PTP body.
        b.u16(100).u32(nikon_ ? 0xA : 0).u16(nikon_ ? 100 : 0).str("").u16(0);
        QVector<quint16> operations{0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1007, 0x1008,
                                    0x1009, 0x100B, 0x100E, 0x1014, 0x1015, 0x1016};
        QVector<quint16> properties{0x5003, 0x5005, 0x5007, 0x500D, 0x500E, 0x500F};
        // The driver learns from these lists what the body can do, so the Nikon codes must be
        // announced here as well as answered in Operation.
        if (nikon_) {
            operations << 0x9205;  // change the AF area
            properties << 0xD1A2 << 0xD1A3;
        }
        b.u16s(operations);
        // The two events that a release sends on the event channel.
        b.u16s({0x4002, 0x400D});
        b.u16s(properties);
        b.u16s({0x3801}).u16s({0x3801});
        b.str(nikon_ ? "Nikon Corporation" : "Loopback Maker").str("Loopback Body").str("1.0").str("0042");
        return b.data;
    }
    // The width follows the type: one byte for 2, two for 4 and four for anything else. A wrong
    // width would shift each field after it.
    static void Value(Bytes& b, quint16 type, quint32 value)
    {
        if (type == 2)
            b.u8(quint8(value));
        else if (type == 4)
            b.u16(quint16(value));
        else
            b.u32(value);
    }
    QByteArray ObjectInfo(quint32 handle)
    {
        Bytes b;
        // The fields have fixed places and no names, so their order must stay. The object belongs
        // to the storage 0x00010001 that operation 0x1004 lists, and its size is the length of the
        // picture that 0x1009 sends.
        b.u32(0x00010001).u16(0x3801).u16(0).u32(quint32(jpeg_.size()));
        b.u16(0).u32(0).u32(0).u32(0).u32(64).u32(48).u32(24);
        b.u32(0).u16(0).u32(0).u32(handle);
        // The handle is padded to four digits, so the first release is IMG_0001.JPG.
        b.str(QString("IMG_%1.JPG").arg(handle, 4, 10, QChar('0'))).str("20260101T120000").str("20260101T120000").str("");
        return b.data;
    }

    // Answers one operation; false ends the session.
    bool Operation(quint16 code, quint32 transaction, const QVector<quint32>& params)
    {
        // A missing parameter reads as 0.
        const quint32 p1 = params.value(0);
        // A case that breaks out of the switch gets the common OK response below it. A case that
        // responds itself must return, or the client would receive two responses to one
        // transaction.
        switch (code) {
        case 0x1001: SendData(transaction, DeviceInfo()); break;
        case 0x1002: break;
        // The response goes out first; only then does false make Serve leave its loop and close
        // both channels.
        case 0x1003: Respond(transaction, 0x2001); return false;
        case 0x1004: SendData(transaction, Bytes().u32s({0x00010001}).data); break;
        case 0x1005: {
            Bytes b;
            b.u16(3).u16(2).u16(0).u64(1ull << 30).u64(1ull << 29).u32(1000).str("Card").str("CARD");
            SendData(transaction, b.data);
            break;
        }
        case 0x1007: {
            std::lock_guard lock(mutex_);
            SendData(transaction, Bytes().u32s(objects_).data);
            break;
        }
        case 0x1008:
        case 0x1009: {
            // The lookup holds the lock only briefly, so the picture is sent without blocking the
            // test's thread.
            bool known = false;
            {
                std::lock_guard lock(mutex_);
                known = objects_.contains(p1);
            }
            if (!known) {
                Respond(transaction, 0x2009);  // invalid object handle
                return true;
            }
            SendData(transaction, code == 0x1008 ? ObjectInfo(p1) : jpeg_);
            break;
        }
        case 0x9205: {
            std::lock_guard lock(mutex_);
            // The two parameters are the x and y that AfArea gives back to the test.
            afArea_ = QPoint(int(p1), int(params.value(1)));
            break;
        }
        case 0x100B: {
            std::lock_guard lock(mutex_);
            objects_.removeAll(p1);
            break;
        }
        case 0x100E: {
            quint32 handle = 0;
            {
                std::lock_guard lock(mutex_);
                // Handles start at 1 and are not reused after a picture is deleted. The object is
                // in the list before the client hears of it, so it can be asked for right away.
                handle = ++lastHandle_;
                objects_ << handle;
            }
            // The response belongs on the command channel and comes first. The events follow on
            // the other channel: the new object with its handle, then the end of the capture.
            Respond(transaction, 0x2001);
            Send(event_, 8, Bytes().u16(0x4002).u32(transaction).u32(handle).data);
            Send(event_, 8, Bytes().u16(0x400D).u32(transaction).data);
            return true;
        }
        case 0x1014:
        case 0x1015: {
            Property prop;
            {
                std::lock_guard lock(mutex_);
                // Text properties are looked up first, as they have a table of their own. A code
                // found in neither table is refused.
                if (const auto text = texts_.find(quint16(p1)); text != texts_.end()) {
                    Bytes b;
                    if (code == 0x1015) {
                        b.str(text->second.value);
                    } else {
                        // A description gives the code, the type for text, a 1 for writable, the
                        // default and the current value. The 2 that follows announces a list: the
                        // count, then each allowed value.
                        b.u16(quint16(p1)).u16(0xFFFF).u8(1).str(text->second.allowed.front()).str(text->second.value);
                        b.u8(2).u16(quint16(text->second.allowed.size()));
                        for (const QString& v : text->second.allowed)
                            b.str(v);
                    }
                    SendData(transaction, b.data);
                    break;
                }
                if (!props_.count(quint16(p1))) {
                    Respond(transaction, 0x200A);  // property not supported
                    return true;
                }
                // A copy, so the answer can be built and sent after the lock is released.
                prop = props_[quint16(p1)];
            }
            Bytes b;
            if (code == 0x1015) {
                Value(b, prop.type, prop.value);
            } else {
                b.u16(quint16(p1)).u16(prop.type).u8(1);
                Value(b, prop.type, prop.allowed.front());
                Value(b, prop.type, prop.value);
                b.u8(2).u16(quint16(prop.allowed.size()));
                for (const quint32 v : prop.allowed)
                    Value(b, prop.type, v);
            }
            SendData(transaction, b.data);
            break;
        }
        case 0x1016: {
            // The value arrives as a data phase: start, then data packets up to the announced length.
            quint32 type = 0;
            QByteArray payload, data;
            if (!Receive(command_, type, payload) || type != 9)
                return false;
            // The announced length has 64 bits and arrives as two halves, the low one first.
            const quint64 total = quint64(Le32(payload, 4)) | (quint64(Le32(payload, 8)) << 32);
            while (quint64(data.size()) < total) {
                if (!Receive(command_, type, payload) || (type != 10 && type != 12))
                    return false;
                // Each data packet repeats the transaction number in its first 4 bytes, which are
                // not part of the value.
                data += payload.mid(4);
                if (type == 12)
                    break;
            }
            std::lock_guard lock(mutex_);
            if (const auto text = texts_.find(quint16(p1)); text != texts_.end()) {
                // A PTP string: its length in characters with the final zero, then UTF-16LE.
                QString value;
                // Starts at 1 to step over the length byte and stops at the zero character or at
                // the end of the data, so the length itself is not used.
                for (int at = 1; at + 1 < data.size() && Le16(data, at) != 0; at += 2)
                    value += QChar(Le16(data, at));
                if (!text->second.allowed.contains(value)) {
                    Respond(transaction, 0x201C);
                    return true;
                }
                text->second.value = value;
                break;
            }
            auto found = props_.find(quint16(p1));
            // The width comes from the number of bytes received and not from the property's type:
            // the two bytes 20 03 give 0x0320, which is 800.
            const quint32 value = data.size() >= 4   ? Le32(data, 0)
                                  : data.size() >= 2 ? Le16(data, 0)
                                  : data.size() == 1 ? quint8(data[0])
                                                     : 0;
            if (found == props_.end()) {
                Respond(transaction, 0x200A);
                return true;
            }
            // A value that is not on the list changes nothing, so Value still shows the old one.
            if (!found->second.allowed.contains(value)) {
                Respond(transaction, 0x201C);  // invalid value
                return true;
            }
            found->second.value = value;
            break;
        }
        default: Respond(transaction, 0x2005); return true;  // not supported
        }
        Respond(transaction, 0x2001);
        return true;
    }

    // Set once by the constructor and only read afterwards, so the thread uses it without the
    // lock.
    QByteArray jpeg_;
    std::mutex mutex_;
    std::map<quint16, Property> props_;
    struct TextProperty {
        QString value;
        QStringList allowed;
    };
    std::map<quint16, TextProperty> texts_{{0x5003, {"4288x2848", {"4288x2848", "3216x2136", "2144x1424"}}}};  // image size
    QVector<quint32> objects_;
    QMap<quint16, bool> operations_;
    quint32 lastHandle_ = 0;
    bool nikon_ = false;
    // Stays at (-1, -1) until the client sets an area, so an area of (0, 0) can be told from none.
    QPoint afArea_{-1, -1};
    int listener_ = -1, command_ = -1, event_ = -1, port_ = 0;
    std::thread thread_;
};

std::shared_ptr<stillcam::Camera> BodyOn(int port)
{
    // The port appears twice because the fixture takes both channels on the same one, and the path
    // must match the variable's host:port:port entry exactly. The Env must therefore still be
    // alive when this is called. Null means that no such body was listed.
    const QString path = "ptpip:127.0.0.1:" + QString::number(port) + ":" + QString::number(port);
    for (const auto& body : gphotocam::Backend()->List())
        if (body->Info().port == path)
            return body;
    return nullptr;
}

TEST(GPhotoCameraPtpIp, ConnectsChangesAPropertyReleasesDownloadsAndDisconnects)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 10));
    QByteArray jpeg;
    ASSERT_TRUE(imagecodec::EncodeJpeg(picture, 90, jpeg).ok());
    // The fixture is declared before the variable and the body, so it is destroyed after them and
    // outlives the session.
    PtpIpCamera fixture(jpeg);
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", QString("127.0.0.1:%1:%1").arg(fixture.port()));
    const auto body = BodyOn(fixture.port());
    ASSERT_TRUE(body);
    std::mutex mutex;
    std::vector<Event> events;
    body->SetEventSink([&](const Event& event) {
        // The sink has a lock of its own, so the test does not depend on which thread delivers the
        // events.
        std::lock_guard lock(mutex);
        events.push_back(event);
    });
    ASSERT_EQ(body->OpenSession(), Ok);

    // The body's lists in the layer's codes, and its current values.
    PropertyDesc apertures;
    ASSERT_EQ(body->GetPropertyDesc(kAv, apertures), Ok);
    // The codes stand for the fixture's 400, 560, 800 and 1100, that is f/4, f/5.6, f/8 and f/11.
    EXPECT_EQ(apertures.values, (QVector<quint32>{0x28, 0x30, 0x38, 0x40}));
    qint64 value = 0;
    ASSERT_EQ(body->GetProperty(kAv, value), Ok);
    EXPECT_EQ(value, 0x30);
    ASSERT_EQ(body->GetProperty(kTv, value), Ok);
    // The body says 80 in units of 0.1 ms, which is 8 ms, and 0x70 is the code for 1/125 s.
    EXPECT_EQ(value, 0x70);
    ASSERT_EQ(body->GetProperty(kIsoSpeed, value), Ok);
    EXPECT_EQ(value, 0x48);

    // A change reaches the body; a value it does not offer is refused before it is sent.
    ASSERT_EQ(body->SetProperty(kAv, 0x38), Ok);
    EXPECT_EQ(fixture.Value(0x5007), 800u);
    // The body offers ISO 100, 200 and 400 only, and 0x78 is none of them.
    EXPECT_EQ(body->SetProperty(kIsoSpeed, 0x78), ErrRefused);
    EXPECT_EQ(fixture.Value(0x500F), 100u);
    // A property the body lacks is absent.
    EXPECT_EQ(body->GetProperty(kImageQuality, value), ErrUnsupported);
    EXPECT_EQ(body->GetProperty(kEvfAFMode, value), ErrUnsupported);

    // The image size by its pixels, listed, read and set as the body's own text.
    PropertyDesc sizes;
    ASSERT_EQ(body->GetPropertyDesc(kImageSize, sizes), Ok);
    // Width in the upper 16 bits and height in the lower, in the order in which the body lists its
    // texts.
    EXPECT_EQ(sizes.values, (QVector<quint32>{(4288u << 16) | 2848, (3216u << 16) | 2136, (2144u << 16) | 1424}));
    ASSERT_EQ(body->GetProperty(kImageSize, value), Ok);
    EXPECT_EQ(value, qint64((4288u << 16) | 2848));
    ASSERT_EQ(body->SetProperty(kImageSize, (2144u << 16) | 1424), Ok);
    EXPECT_EQ(fixture.Text(0x5003).toStdString(), "2144x1424");
    EXPECT_EQ(body->SetProperty(kImageSize, (640u << 16) | 480), ErrRefused) << "a size the body does not list";
    EXPECT_EQ(fixture.Text(0x5003).toStdString(), "2144x1424");

    // A release leaves one picture, which downloads whole.
    ASSERT_EQ(body->SendCommand(kPressShutterButton, kShutterCompletelyNonAF), Ok);
    DirectoryItem item;
    {
        std::lock_guard lock(mutex);
        // There is no waiting here: the transfer request must already have been delivered when
        // SendCommand returns.
        const auto found = std::find_if(events.begin(), events.end(),
                                        [](const Event& e) { return e.kind == kObjectTransferRequest; });
        ASSERT_NE(found, events.end());
        // Copied out under the lock, because the vector may still grow after the block ends.
        item = found->item;
        EXPECT_TRUE(item.lastOfShot);
    }
    DirectoryItemInfo info;
    ASSERT_EQ(body->GetDirectoryItemInfo(item, info), Ok);
    EXPECT_EQ(info.fileName.toStdString(), "IMG_0001.JPG");
    EXPECT_EQ(info.size, jpeg.size());
    const QString path = testkit::TestFolder() + "/shot.jpg";
    ASSERT_EQ(body->Download(item, path, nullptr), Ok);
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Compared byte for byte with the encoded picture, so a download that is cut short or encoded
    // again would fail.
    EXPECT_EQ(stored.readAll(), jpeg);
    EXPECT_EQ(body->DownloadComplete(item), Ok);

    EXPECT_EQ(body->CloseSession(), Ok);
    // The close also reached the body as an operation; it did not merely end on this side.
    EXPECT_TRUE(fixture.SawOperation(0x1003));
}

TEST(GPhotoCameraPtpIp, ABodyWithoutLiveViewWidgetsRefusesTheirSettings)
{
    // The content is not a JPEG, which is enough here because no picture is taken or downloaded.
    PtpIpCamera fixture("x");
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", QString("127.0.0.1:%1:%1").arg(fixture.port()));
    const auto body = BodyOn(fixture.port());
    ASSERT_TRUE(body);
    ASSERT_EQ(body->OpenSession(), Ok);
    // A plain PTP body has neither maker's zoom, zoom area, AF area nor depth-of-field preview.
    EXPECT_EQ(body->SetProperty(kEvfZoom, 10), ErrUnsupported);
    EXPECT_EQ(body->SetPointProperty(kEvfZoomPosition, 100, 60), ErrUnsupported);
    EXPECT_EQ(body->SetProperty(kEvfDepthOfFieldPreview, 1), ErrUnsupported);
    EXPECT_EQ(body->SetPointProperty(kEvfCoordinateSystem, 1, 1), ErrUnsupported);
    qint64 value = 0;
    EXPECT_EQ(body->GetProperty(kAv, value), Ok) << "and the body still answers";
    EXPECT_EQ(body->CloseSession(), Ok);
}

TEST(GPhotoCameraPtpIp, ANikonBodysZoomRatioAndAFAreaAreSetThroughItsWidgets)
{
    PtpIpCamera fixture("x", true);
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", QString("127.0.0.1:%1:%1").arg(fixture.port()));
    const auto body = BodyOn(fixture.port());
    ASSERT_TRUE(body);
    ASSERT_EQ(body->OpenSession(), Ok);
    // The body allows 0, 2, 4, 6 and 7. A zoom of 10 is beyond what the driver names, so the
    // highest named ratio, 4, is sent.
    ASSERT_EQ(body->SetProperty(kEvfZoom, 10), Ok);
    // The driver names 0, 2 and 4 of this body's ratios; the closest it names is taken.
    EXPECT_EQ(fixture.Value(0xD1A3), 4u);
    ASSERT_EQ(body->SetProperty(kEvfZoom, 1), Ok);
    EXPECT_EQ(fixture.Value(0xD1A3), 0u) << "the whole view";
    // On this body the zoom position travels as the AF area, with the same coordinates.
    ASSERT_EQ(body->SetPointProperty(kEvfZoomPosition, 320, 212), Ok);
    EXPECT_EQ(fixture.AfArea(), QPoint(320, 212));
    EXPECT_EQ(body->SetProperty(kEvfDepthOfFieldPreview, 1), ErrUnsupported) << "a Nikon body has none";
    EXPECT_EQ(body->CloseSession(), Ok);
}

TEST(GPhotoCameraPtpIp, ABodyThatGoesAwayIsReportedGone)
{
    PtpIpCamera fixture("x");
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", QString("127.0.0.1:%1:%1").arg(fixture.port()));
    const auto body = BodyOn(fixture.port());
    ASSERT_TRUE(body);
    ASSERT_EQ(body->OpenSession(), Ok);
    // Gone mid-session: the calls fail as a vanished body, and the broken socket does not end the process.
    fixture.Drop();
    qint64 value = 0;
    // The first call meets the broken connection; the ones after it must give the same answer and
    // not hang. Closing succeeds even though the body can no longer be told.
    EXPECT_EQ(body->GetProperty(kAv, value), ErrDisconnected);
    EXPECT_EQ(body->SetProperty(kAv, 0x38), ErrDisconnected);
    EXPECT_EQ(body->SendCommand(kPressShutterButton, kShutterCompletelyNonAF), ErrDisconnected);
    EXPECT_EQ(body->CloseSession(), Ok);
}

// Another program holds the body: libgphoto2's start of a session fails with the given result while held,
// then starts as usual.
class HeldBody final : public gphotocam::SessionStart {
public:
    // The object installs itself and its destructor takes it out again, so a test holds one at a
    // time and keeps it alive while a body may open.
    explicit HeldBody(int result) : result_(result) { install(this); }
    ~HeldBody() override { install(nullptr); }
    int Init(::_Camera* camera, ::_GPContext* context) override
    {
        return held ? result_ : real().Init(camera, context);
    }
    // Atomic, so the test can let go of the body whichever thread runs Init.
    std::atomic<bool> held = true;

private:
    int result_;
};

TEST(GPhotoCameraPtpIp, ABodyAnotherProgramHoldsIsReportedInUseUntilItOpens)
{
    struct Case {
        int result;
        Error error;  // what the opening and every later call answer
    };
    // Both claim errors mean in use. A busy camera answers ErrDeviceBusy at the opening but
    // ErrDisconnected afterwards, and a plain I/O error is ErrDisconnected from the start.
    const Case cases[] = {{GP_ERROR_IO_USB_CLAIM, ErrInUse},
                          {GP_ERROR_IO_LOCK, ErrInUse},
                          {GP_ERROR_CAMERA_BUSY, ErrDeviceBusy},
                          {GP_ERROR_IO, ErrDisconnected}};
    for (const Case& c : cases) {
        PtpIpCamera fixture("x");
        Env ptpip("ZOETRIX_GPHOTO_PTPIP", QString("127.0.0.1:%1:%1").arg(fixture.port()));
        HeldBody holder(c.result);
        const auto body = BodyOn(fixture.port());
        ASSERT_TRUE(body);
        EXPECT_EQ(body->OpenSession(), c.error) << c.result;
        // Without a session every call answers at once what kept it from opening (a busy body is gone).
        const Error later = c.error == ErrInUse ? ErrInUse : ErrDisconnected;
        qint64 value = 0;
        EXPECT_EQ(body->GetProperty(kAv, value), later) << c.result;
        EXPECT_EQ(body->SetProperty(kAv, 0x38), later) << c.result;
        EXPECT_EQ(body->SetCapacity(0x7FFFFFFF, 4096, true), later) << c.result;
        EXPECT_EQ(body->SendCommand(kPressShutterButton, kShutterCompletelyNonAF), later) << c.result;
        EvfFrame frame;
        EXPECT_EQ(body->DownloadEvfImage(frame), later) << c.result;

        // Once the other program lets go the body opens and answers.
        holder.held = false;
        // The same body object opens at the second try, with no new listing in between.
        ASSERT_EQ(body->OpenSession(), Ok) << c.result;
        ASSERT_EQ(body->GetProperty(kAv, value), Ok) << c.result;
        EXPECT_EQ(value, 0x30);
        EXPECT_EQ(body->CloseSession(), Ok);
        EXPECT_EQ(body->GetProperty(kAv, value), ErrDisconnected) << "closed, the body is no longer held";
    }
}

// The session controller keeps what the body answered its opening, and a release fails the same way.
TEST(GPhotoCameraPtpIp, TheSessionControllerKeepsTheOpeningsAnswer)
{
    PtpIpCamera fixture("x");
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", QString("127.0.0.1:%1:%1").arg(fixture.port()));
    // Cleared here and once more at the end, so the bodies of one test do not carry over into
    // another.
    ClearBackends();
    HeldBody holder(GP_ERROR_IO_USB_CLAIM);
    {
        // The first controller lives in a block of its own and is gone before the second is built.
        // Its refused opening never reached the fixture, which therefore still has its one session
        // to give.
        TAppMaster master([](const TCameraMessage&) {}, 0);
        master.SetEventHandlers();
        master.OpenSession();
        EXPECT_FALSE(master.SessionOpen);
        // The reason for the refusal is kept in OpenError, and a later release returns that same
        // reason.
        EXPECT_EQ(master.OpenError, ErrInUse);
        EXPECT_EQ(master.TakePicture(), ErrInUse);
        EXPECT_FALSE(fixture.SawOperation(0x1002)) << "the body itself was never opened";
        master.CloseSession();
    }
    holder.held = false;
    TAppMaster master([](const TCameraMessage&) {}, 0);
    master.OpenSession();
    EXPECT_TRUE(master.SessionOpen);
    EXPECT_EQ(master.OpenError, Ok);
    master.CloseSession();
    ClearBackends();
}

// The session controller drives a libgphoto2 body as it drives a simulated one: listed by its model, the
// properties it has cached, a release stored under the next name.
TEST(GPhotoCameraPtpIp, TheSessionControllerStoresAReleaseOfANetworkBody)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 40));
    QByteArray jpeg;
    ASSERT_TRUE(imagecodec::EncodeJpeg(picture, 90, jpeg).ok());
    PtpIpCamera fixture(jpeg);
    Env ptpip("ZOETRIX_GPHOTO_PTPIP", QString("127.0.0.1:%1:%1").arg(fixture.port()));
    ClearBackends();
    std::vector<TCameraMessage> posted;
    TAppMaster master([&](const TCameraMessage& m) { posted.push_back(m); }, 0);
    // The controller adds a number to the model name, here #1 for the only body listed.
    ASSERT_EQ(master.CameraNames, QStringList{"PTP/IP Camera #1"});
    // A fixed clock makes the file name below predictable, since the time becomes part of it.
    master.Clock = [] { return QTime(9, 30, 15); };
    master.SetEventHandlers();
    master.OpenSession();
    ASSERT_TRUE(master.SessionOpen);
    EXPECT_EQ(master.SetSaveToHost(), Ok);
    ASSERT_EQ(master.ReadProperty(kAv), Ok);
    // GetPropertyValue returns what the ReadProperty call above has cached, so the read has to
    // come first.
    EXPECT_EQ(master.Camera->GetPropertyValue(kAv), 0x30);
    ASSERT_EQ(master.ReadPropertyDesc(kIsoSpeed), Ok);
    PropertyDesc iso;
    master.Camera->GetPropertyDesc(kIsoSpeed, iso);
    EXPECT_EQ(iso.values, (QVector<quint32>{0x48, 0x50, 0x58}));

    const QString folder = testkit::TestFolder() + "Shots/";
    QDir().mkpath(folder);
    ASSERT_EQ(master.TakePicture(), Ok);
    // One release posts exactly one message, and its item is what DownloadImage needs.
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0].message, appmaster::kObjectMessage);
    QString stored;
    appmaster::DownloadPlan plan;
    plan.cameraSDK = 2;
    ASSERT_EQ(master.DownloadImage(posted[0].item, folder, plan, &stored), Ok);
    // The body's own name, file-safe and lower-cased, after the time of the shot.
    EXPECT_EQ(QFileInfo(stored).fileName().toStdString(), "f1_093015img_0001.jpg");
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), jpeg);
    // Hidden files are listed too, so a partial or temporary file left behind by the download
    // would show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(",").toStdString(), "f1_093015img_0001.jpg");
    master.CloseSession();
    ClearBackends();
}

}  // namespace
