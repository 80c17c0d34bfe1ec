"""Headless Chromium for the web remote's whole-program test, driven by the
Wine-side test over one TCP connection on 127.0.0.1.

Run with the system's python (/usr/bin/python3, Debian's python3-selenium,
chromium and chromium-driver; nothing is downloaded):

    /usr/bin/python3 browser_agent.py PORT RUN_DIR

It listens on 127.0.0.1:PORT for one connection, then answers one line per
command line. Fields are separated by tabs; an answer is "ok<TAB>result" or
"fail<TAB>why". Each browser is a profile of its own (a folder under
RUN_DIR). Commands:

    open P URL            start browser P (a fresh profile) on URL
    view P V              wait until view V ("pairing", "remote") shows
    pair P CODE           type CODE into the pin box, press "Pair"
    buttons P             the function buttons' texts, as JSON
    click P NAME          a mouse click on the function button NAME
    hold P NAME MS        a finger held MS on the button, then lifted
    text P ID             textContent of element ID
    wait_text P ID TEXT   wait until element ID's textContent is TEXT; ms waited
    count P CSS           how many elements match CSS
    alert P               the text of an open alert, or "none"
    reload P              reload and wait for the page's load
    phone P W H           a W x H phone screen; what of the remote does not fit ("" if all)
    screenshot P PATH     a PNG of the page
    timings P             ms from navigation to the page's response, first paint,
                          and the pairing or remote view; the page's bytes (JSON)
    close P
    quit

Waits are bounded (10 s) and poll every 20 ms; no command sleeps except
hold, whose pause is the length of the hold. When the connection ends, or on
SIGTERM, every browser is closed and the profiles are removed.
"""
import json
import os
import shutil
import signal
import socket
import sys
import time

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException, TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

WAIT_S = 10
POLL_S = 0.02

browsers = {}
run_dir = "."


def start_browser(name, url):
    profile = os.path.join(run_dir, "profile-" + name)
    shutil.rmtree(profile, ignore_errors=True)
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--no-default-browser-check", "--disable-extensions", "--disable-sync",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-default-apps", "--disable-background-timer-throttling",
                 "--disable-renderer-backgrounding", "--password-store=basic",
                 "--window-size=800,900", "--user-data-dir=" + profile):
        options.add_argument(flag)
    service = Service(executable_path="/usr/bin/chromedriver",
                      log_path=os.path.join(run_dir, "chromedriver-" + name + ".log"))
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_page_load_timeout(WAIT_S)
    browsers[name] = (driver, profile)
    driver.get(url)
    return ""


def driver_of(name):
    if name not in browsers:
        raise RuntimeError("no browser " + name)
    return browsers[name][0]


def wait(driver, condition, what):
    try:
        return WebDriverWait(driver, WAIT_S, poll_frequency=POLL_S).until(lambda d: condition(d))
    except TimeoutException:
        raise RuntimeError("not within %d s: %s" % (WAIT_S, what))


def shown_view(driver):
    return driver.execute_script(
        "var v = ['connecting', 'pairing', 'remote'];"
        "for (var i = 0; i < v.length; i++) {"
        "  var e = document.getElementById(v[i]);"
        "  if (e && e.offsetWidth > 0) return v[i]; }"
        "return 'none';")


def view(name, wanted):
    driver = driver_of(name)
    try:
        wait(driver, lambda d: shown_view(d) == wanted, "view " + wanted)
    except RuntimeError as e:
        raise RuntimeError("%s; shown: %s" % (e, shown_view(driver)))
    return ""


def function_buttons(driver):
    return driver.find_elements(By.CSS_SELECTOR, "#functions button")


def button_named(driver, text):
    found = [b for b in function_buttons(driver) if b.get_property("textContent") == text]
    if len(found) != 1:
        raise RuntimeError("%d buttons named %r" % (len(found), text))
    return found[0]


def pair(name, code):
    driver = driver_of(name)
    box = driver.find_element(By.CSS_SELECTOR, "input[name=pin]")
    box.clear()
    box.send_keys(code)
    buttons = [b for b in driver.find_elements(By.TAG_NAME, "button")
               if b.get_property("textContent") == "Pair"]
    if len(buttons) != 1:
        raise RuntimeError("%d buttons named Pair" % len(buttons))
    buttons[0].click()
    view(name, "remote")
    return ""


def hold(name, text, ms):
    driver = driver_of(name)
    button = button_named(driver, text)
    actions = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
    actions.pointer_action.move_to(button).pointer_down().pause(ms / 1000.0).pointer_up()
    actions.perform()
    return ""


def wait_text(name, element, text):
    driver = driver_of(name)
    began = time.monotonic()
    script = "var e = document.getElementById(arguments[0]); return e ? e.textContent : null;"
    try:
        wait(driver, lambda d: d.execute_script(script, element) == text, element + " = " + text)
    except RuntimeError as e:
        raise RuntimeError("%s; shows %r" % (e, driver.execute_script(script, element)))
    return str(int((time.monotonic() - began) * 1000))


def alert(name):
    try:
        return driver_of(name).switch_to.alert.text or "(empty)"
    except NoAlertPresentException:
        return "none"


def reload(name):
    driver = driver_of(name)
    driver.refresh()
    wait(driver, lambda d: d.execute_script("return document.readyState") == "complete", "load")
    return ""


# What of the remote a phone would not see: a button (or the player
# selector) outside the screen or cut, text wider than its button, a page
# wider than the screen, a button smaller than a fingertip.
FIT_SCRIPT = """
var w = arguments[0], h = arguments[1], out = [];
var root = document.documentElement;
if (root.scrollWidth > w) out.push('page ' + root.scrollWidth + ' px wide');
var items = document.querySelectorAll('#functions button, #playerList');
if (items.length < 2) out.push('no buttons');
for (var i = 0; i < items.length; i++) {
  var e = items[i], r = e.getBoundingClientRect();
  var name = e.id || e.textContent;
  if (r.left < 0 || r.right > w || r.top < 0 || r.bottom > h)
    out.push(name + ' outside at ' + [r.left, r.top, r.right, r.bottom].join(','));
  if (e.scrollWidth > e.clientWidth + 1) out.push(name + ' text cut');
  if (e.tagName == 'BUTTON' && (r.width < 48 || r.height < 48))
    out.push(name + ' small: ' + r.width + 'x' + r.height);
}
return out.join('; ');
"""


def phone(name, width, height):
    driver = driver_of(name)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    wait(driver, lambda d: d.execute_script("return window.innerWidth") == width, "phone width")
    return driver.execute_script(FIT_SCRIPT, width, height)


TIMINGS_SCRIPT = """
var p = window.performance, out = {};
var paint = p.getEntriesByType('paint');
for (var i = 0; i < paint.length; i++) out[paint[i].name] = paint[i].startTime;
var marks = p.getEntriesByType('mark');
for (var j = 0; j < marks.length; j++) out[marks[j].name] = marks[j].startTime;
var nav = p.getEntriesByType('navigation')[0];
if (nav) { out['response-end'] = nav.responseEnd; out['page-bytes'] = nav.encodedBodySize; }
return JSON.stringify(out);
"""


def close(name):
    driver, profile = browsers.pop(name)
    try:
        driver.quit()
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return ""


def run(fields):
    command, args = fields[0], fields[1:]
    if command == "open":
        return start_browser(args[0], args[1])
    if command == "view":
        return view(args[0], args[1])
    if command == "pair":
        return pair(args[0], args[1])
    if command == "buttons":
        return json.dumps([b.get_property("textContent") for b in function_buttons(driver_of(args[0]))])
    if command == "click":
        button_named(driver_of(args[0]), args[1]).click()
        return ""
    if command == "hold":
        return hold(args[0], args[1], int(args[2]))
    if command == "text":
        return driver_of(args[0]).execute_script(
            "return document.getElementById(arguments[0]).textContent;", args[1])
    if command == "wait_text":
        return wait_text(args[0], args[1], args[2])
    if command == "count":
        return str(len(driver_of(args[0]).find_elements(By.CSS_SELECTOR, args[1])))
    if command == "alert":
        return alert(args[0])
    if command == "reload":
        return reload(args[0])
    if command == "phone":
        return phone(args[0], int(args[1]), int(args[2]))
    if command == "screenshot":
        driver_of(args[0]).save_screenshot(args[1])
        return ""
    if command == "timings":
        return driver_of(args[0]).execute_script(TIMINGS_SCRIPT)
    if command == "close":
        return close(args[0])
    raise RuntimeError("unknown command " + command)


def close_all(*_):
    for name in list(browsers):
        try:
            close(name)
        except Exception:
            pass
    sys.exit(0)


def one_line(text):
    return " ".join(str(text).split())


def main():
    global run_dir
    port, run_dir = int(sys.argv[1]), sys.argv[2]
    os.makedirs(run_dir, exist_ok=True)
    signal.signal(signal.SIGTERM, close_all)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(1)
    listener.settimeout(60)
    connection, _ = listener.accept()
    listener.close()
    connection.settimeout(None)
    stream = connection.makefile("rwb", buffering=0)
    try:
        for raw in stream:
            fields = raw.decode("utf-8", "replace").rstrip("\r\n").split("\t")
            if fields == ["quit"]:
                stream.write(b"ok\t\n")
                break
            try:
                answer = "ok\t" + one_line(run(fields))
            except Exception as e:  # every failure goes back to the test
                why = getattr(e, "msg", None) or str(e)  # WebDriver's text, not its stack
                answer = "fail\t" + one_line("%s: %s" % (type(e).__name__, why))
            stream.write((answer + "\n").encode("utf-8"))
    finally:
        close_all()


if __name__ == "__main__":
    main()
