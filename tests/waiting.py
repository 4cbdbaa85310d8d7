"""What the tests that drive a real window or page share: the failure of a check, and the wait
for a state that shows some time after the input that leads to it."""
import time


class Fail(Exception):
    """A check that did not hold; its text says which."""


def wait_until(what, test, limit, every=0.01):
    """test()'s first true answer, asked every `every` seconds; Fail after `limit` seconds."""
    end = time.monotonic() + limit
    while True:
        got = test()
        if got:
            return got
        if time.monotonic() > end:
            raise Fail("%s: not within %.0f s" % (what, limit))
        time.sleep(every)
