"""scripts/web as a player runs it: it serves the page, and a port it cannot
take is said in one line with a free port to try, never as a traceback."""
import os
import re
import socket
import subprocess
import time
import unittest
import urllib.request

from browsers import without_browser

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def run_web(port, timeout=300):
    environment = dict(os.environ, PORT=str(port))
    return subprocess.run(["scripts/web"], cwd=ROOT, env=environment, capture_output=True,
                          text=True, timeout=timeout)


@without_browser
class ServeScriptTest(unittest.TestCase):
    def fetch(self, url):
        # The server starts listening just after the script names its address.
        for _ in range(100):
            try:
                with urllib.request.urlopen(url, timeout=5) as page:
                    return page.read().decode()
            except OSError:
                time.sleep(0.1)
        self.fail(f"nothing served at {url}")

    def test_a_port_it_cannot_take_is_said_plainly(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            busy = taken.getsockname()[1]
            for port, said in [
                    (busy, rf"port {busy} is in use; try PORT=(\d+) scripts/web"),
                    ("eighty", r"PORT must be a number from 1 to 65535, not 'eighty'"),
                    (70000, r"PORT must be a number from 1 to 65535, not '70000'")]:
                with self.subTest(port=port):
                    answer = run_web(port)
                    self.assertEqual(answer.returncode, 1)
                    self.assertNotIn("Traceback", answer.stderr)
                    last = answer.stderr.strip().splitlines()[-1]
                    match = re.fullmatch(said, last)
                    self.assertIsNotNone(match, answer.stderr)
                    if match.groups():
                        self.assertGreater(int(match.group(1)), busy)

    def test_serves_the_page_on_the_port_asked_for(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        environment = dict(os.environ, PORT=str(port))
        server = subprocess.Popen(["scripts/web"], cwd=ROOT, env=environment,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            url = f"http://127.0.0.1:{port}/"
            for line in server.stdout:
                if url in line:
                    break
            self.assertIn("TESSELOR", self.fetch(url + "index.html"))
        finally:
            server.terminate()
            server.wait(10)


if __name__ == "__main__":
    unittest.main()
