#!/usr/bin/python3
"""Runs the page's browser suites, every *_test.py beside this file, against the served page
(scripts/web-test calls it; the options are page_harness.main()'s)."""

import page_harness

if __name__ == '__main__':
    page_harness.main()
