// localcloud: the local stand-in for every cloud service of the program.
//
//   localcloud --state FOLDER [--port N] [--with-parent]
//
// --with-parent ends the stand-in when the process that started it ends, even by a
// crash (a test that dies must not leave it holding its port and output pipe).
//
// Listens on 127.0.0.1 only. Port 0 (the default) picks a free port. Once listening it
// prints one line, "localcloud listening on 127.0.0.1:PORT", and serves until killed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#ifdef __linux__
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#endif

#include "http_server.h"
#include "stand_in.h"

using namespace orvane::localcloud;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Local stand-in cloud");
    parser.addHelpOption();
    parser.addOption({"port", "Port on 127.0.0.1 (0 picks one).", "port", "0"});
    parser.addOption({"state", "Folder holding the stand-in's state.", "folder"});
    parser.addOption({"with-parent", "End when the starting process ends."});
    parser.process(app);
#ifdef __linux__
    if (parser.isSet("with-parent")) {
        const pid_t parent = getppid();
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) return 0;  // the parent ended before the request took effect
    }
#endif
    if (!parser.isSet("state")) {
        std::fprintf(stderr, "localcloud: --state FOLDER is required\n");
        return 2;
    }
    bool ok = false;
    auto port = parser.value("port").toUShort(&ok);
    if (!ok) {
        std::fprintf(stderr, "localcloud: bad port\n");
        return 2;
    }
    QDir().mkpath(parser.value("state"));

    StandIn standIn(parser.value("state"));
    HttpServer server(standIn);
    installServices(standIn);
    if (!server.listen(port)) {
        std::fprintf(stderr, "localcloud: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    standIn.host = "127.0.0.1:" + std::to_string(server.port());
    standIn.refuse = [&server](int ms, bool cutOpen) { server.refuseFor(ms, cutOpen); };
    std::printf("localcloud listening on %s\n", standIn.host.c_str());
    std::fflush(stdout);
    return app.exec();
}
