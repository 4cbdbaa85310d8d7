#!/usr/bin/env python3
"""Figures of the browser page in headless Chromium (a loopback HTTP server over build-web/,
both started here and stopped by their process ids): how soon after the start of the load the
first frame and the title screen are on the canvas, how soon after a key event the canvas shows
its answer (a frame at 60 Hz is 16.7 ms), and the size of zeltorix.wasm (the aim: under 3 MB).
Usage: web_bench.py BUILD_WEB_DIR"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
from page_session import Browser, Page, Server, wait_until  # noqa: E402

LOADS = 5
KEYS = 60
FRAME_MS = 1000 / 60


def main():
    web = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "build-web"
    wasm = os.path.getsize(os.path.join(web, "zeltorix.wasm"))
    print("zeltorix.wasm: %.2f MB (%d bytes; aim: under 3 MB)" % (wasm / 1e6, wasm))
    server, browser = Server(web), Browser()
    try:
        page = Page(browser, server)
        first, title = [], []
        for _ in range(LOADS):
            browser.driver.get(server.url())
            wait_until("the title screen", lambda: page.js("return Module.firstGraphicsAt !== null;"))
            first.append(page.js("return Module.firstFrameAt;"))
            title.append(page.js("return Module.firstGraphicsAt;"))
        print("first frame after the start of the load: median %.0f ms, slowest %.0f ms of %d loads"
              " (aim: within 1000 ms)" % (statistics.median(first), max(first), LOADS))
        print("title screen after the start of the load: median %.0f ms, slowest %.0f ms"
              % (statistics.median(title), max(title)))

        page.wait_waiting()
        times = browser.driver.execute_async_script("""
            const done = arguments[arguments.length - 1], keys = arguments[0];
            const canvas = document.getElementById('screen'), times = [];
            let i = 0;
            function one() {
              if (i >= keys) { Module.onFrame = null; done(times); return; }
              const key = i++ % 2 ? 'ArrowUp' : 'ArrowDown';
              const start = performance.now();
              Module.onFrame = () => {
                Module.onFrame = null;
                times.push(performance.now() - start);
                setTimeout(one, 30);
              };
              canvas.dispatchEvent(new KeyboardEvent('keydown', {key: key, bubbles: true, cancelable: true}));
            }
            one();""", KEYS)
        print("key to its answer on the canvas (the menu highlight moved): median %.1f ms, slowest"
              " %.1f ms of %d keys, %d within one frame of %.1f ms"
              % (statistics.median(times), max(times), len(times), sum(t <= FRAME_MS for t in times), FRAME_MS))
    finally:
        browser.stop()
        server.stop()


if __name__ == "__main__":
    main()
