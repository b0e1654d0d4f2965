#!/usr/bin/env python3
"""Memory mode done by hand: the plain program a capable user would write for the same job.

    memory_mode.py SITE_LIST LINK_TEMPLATE PAGE_TEMPLATE LINKS

Reads the site list (CP932, one site a line: name, URL, description, folder), draws for every
site LINKS other sites at random, fills the link template with their fields, puts the links into
the page template and keeps each site's page under its URL, as memory mode keeps its first pages.
Prints how many pages it kept and their size, so that the caller can tell it did the work.
"""

import random
import sys


def main():
    list_file, link_file, page_file, links = sys.argv[1:5]
    links = int(links)
    with open(list_file, encoding="cp932", newline="") as f:
        sites = [line.split(",") for line in f.read().splitlines() if line]
    with open(link_file, encoding="cp932", newline="") as f:
        link_template = f.read()
    with open(page_file, encoding="cp932", newline="") as f:
        page_template = f.read()

    others = len(sites) - 1
    pages = {}
    for i, site in enumerate(sites):
        drawn = []
        for k in random.sample(range(others), min(links, others)):
            other = sites[k + (k >= i)]
            drawn.append(
                link_template.replace("{$Name}", other[0])
                .replace("{$URL}", other[1])
                .replace("{$Exp}", other[2])
            )
        drawn.append("")
        pages[site[1]] = page_template.replace("{$Links}", "\r\n".join(drawn))
    print(len(pages), sum(len(page) for page in pages.values()))


if __name__ == "__main__":
    main()
