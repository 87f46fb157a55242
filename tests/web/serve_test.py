"""scripts/run-web: the address it serves on (--host) and the full http:// address it prints,
on loopback addresses only."""

import pathlib
import signal
import socket
import subprocess
import time
import unittest
import urllib.request

RUN_WEB = pathlib.Path(__file__).resolve().parents[2] / 'scripts' / 'run-web'


def free_port(host, family=socket.AF_INET):
    with socket.socket(family, socket.SOCK_STREAM) as probe:
        probe.bind((host, 0))
        return probe.getsockname()[1]


def has_ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6, socket.SOCK_STREAM) as probe:
            probe.bind(('::1', 0))
        return True
    except OSError:
        return False


class RunWebTest(unittest.TestCase):

    def serve(self, *arguments):
        """Starts run-web; returns its line with the address, once the page answers there."""
        process = subprocess.Popen([str(RUN_WEB), *arguments], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, start_new_session=True)

        def stop():
            if process.poll() is None:
                process.send_signal(signal.SIGINT)
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(10)
            process.stdout.close()
        self.addCleanup(stop)
        end = time.monotonic() + 240  # the page is built first, if it is not yet
        for line in process.stdout:
            if line.startswith('talovir in the browser'):
                return line.rstrip('\n')
            self.assertLess(time.monotonic(), end, 'run-web printed no address')
        self.fail(f'run-web ended with {process.wait()} before it printed an address')

    def fetch(self, url, timeout=30):
        end = time.monotonic() + timeout
        while True:
            try:
                with urllib.request.urlopen(url, timeout=5) as answer:
                    return answer.read().decode()
            except OSError:
                if time.monotonic() > end:
                    raise
                time.sleep(0.1)

    def test_hosts_and_the_printed_address(self):
        cases = [((), '127.0.0.1'), (('--host', '127.0.0.2'), '127.0.0.2'),
                 (('--host=127.0.0.3',), '127.0.0.3')]
        if has_ipv6_loopback():
            cases.append((('--host', '::1'), '[::1]'))
        for arguments, host in cases:
            with self.subTest(arguments=arguments):
                family = socket.AF_INET6 if host.startswith('[') else socket.AF_INET
                port = free_port(host.strip('[]'), family)
                line = self.serve(*arguments, str(port))
                url = f'http://{host}:{port}/'
                self.assertEqual(line, f'talovir in the browser: open {url} in a browser')
                self.assertIn('<title>Таловир</title>', self.fetch(url))
                if host != '127.0.0.1':
                    with self.assertRaises(OSError, msg='served on the given address only'):
                        urllib.request.urlopen(f'http://127.0.0.1:{port}/', timeout=5)

    def test_a_wrong_argument(self):
        for arguments in (('--host',), ('--port', '80'), ('somewhere',)):
            with self.subTest(arguments=arguments):
                done = subprocess.run([str(RUN_WEB), *arguments], capture_output=True, text=True,
                                      timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertIn('run-web', done.stderr)
