/* Headless Chromium on the Linux side, for whole-program tests under Wine:
 * browser_agent.py started as a Unix program (Wine starts those) with the
 * system python, in a run folder of its own under MIRABEAM_RUN_DIR, and
 * driven over one TCP connection on 127.0.0.1, a command line per call
 * (browser_agent.py lists them). The agent closes its browsers when the
 * connection ends; the destructor asks it to quit and removes the folder. */
#ifndef MIRABEAM_TEST_WEBREMOTE_BROWSER_AGENT_H
#define MIRABEAM_TEST_WEBREMOTE_BROWSER_AGENT_H

#include <winsock2.h>
#include <windows.h>
#include <string>
#include <vector>

/* A free TCP port of 127.0.0.1 (bound and let go). */
unsigned FreeLoopbackPort();
/* True when something accepts a connection on 127.0.0.1:port now. */
bool LoopbackPortAnswers(unsigned port);

/* What one command gave: ok, and the result or why it failed. */
struct AgentAnswer {
    bool ok;
    std::string text;
};

class BrowserAgent {
public:
    BrowserAgent();
    ~BrowserAgent();
    BrowserAgent(const BrowserAgent &) = delete;
    BrowserAgent &operator=(const BrowserAgent &) = delete;

    /* Starts the agent and connects; false (see error()) when it does not
     * answer within timeout_ms. */
    bool start(int timeout_ms = 30000);
    /* One command; its fields are sent tab-separated. A lost connection or
     * no answer within timeout_ms gives a failed answer. */
    AgentAnswer call(const std::vector<std::string> &fields, int timeout_ms = 30000);
    std::string error() const { return error_; }
    /* The agent's own output so far (python's errors, chromedriver's start). */
    std::string log() const;

private:
    bool shell(const std::string &script);
    std::string windowsPath(const std::string &unix_path) const;
    std::string dir_;
    SOCKET socket_;
    std::string pending_;
    std::string error_;
};

#endif
