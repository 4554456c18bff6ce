#!/usr/bin/env python3
"""Makes suggestion_words.txt, the words whose suggestion lists the regression test holds.

Usage: make_suggestion_words.py > tests/engine/data/suggestion_words.txt

One UTF-8 word a line, grouped by kind ("# kind" lines start a group): dictionary words
with one and with two random edits, common misspellings, nonsense, capitalised and
upper-case words, apostrophe words, long words, run-together words, accented words and a
few odd ones. A fixed seed: run again, it gives the same file.
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LIST = os.path.join(HERE, "..", "..", "..", "data", "american", "american-english")

COMMON = """
recieve acheive accomodate accomodation acommodate adress agressive alot apparant
arguement basicly begining beleive belive buisness calender carribean cemetary
changable cheif collegue comming commitee completly concious copywrite curiousity
definately definitly dilema dissapear dissapoint embarass enviroment existance
familar finaly florescent foriegn fourty freind goverment gaurd happend harrass
heighth heirarchy humerous ignorence immediatly independant indispensible
innoculate inteligence jewelery judgement knowlege liason libary lisence maintainance
medecine millenium miniscule mischevious mispell neccessary neice nieghbor noticable
occassion occured occurence ocurring paralel parliment pasttime percieve perseverence
personell posession potatoe preceed privelege pronounciation publically realy
recomend refered relevent religous remeber repitition resistence rythm sargent
seperate sieze similiar sincerly speach succesful supercede suprise teh tendancy
therefor threshhold tommorow tounge truely tyrany untill vaccum vegatable visable
wether wierd wich writting yeild thier becuase beacuse wnat taht hte adn nad jsut
freind frend wrok owrk yuor yoru shcool scool greatful grammer gurantee hygene
incidently irrelevent lenght lightening marshmellow mathmatics momento mosquitos
naturaly occurance oppurtunity orignal pavillion peice plagerize playwrite
prefered presance propoganda questionaire reccomend rember sentance sieg souvenier
strenght succeded temperture tomatos tradgedy twelth tyrannical vacuume vehical
wendsday whereever wholy wiht withold
"""

APOSTROPHE_FIXED = """
dont cant wont isnt doesnt didnt couldnt wouldnt shouldnt im ive youre theyre
were'nt does'nt do'nt ca'nt it's its' childrens' mens' womens' peoples' dogs's
o'clock ocklock rock'n'roll y'all ma'am hallowe'en 'tis 'twas
"""

RUN_TOGETHER = """
inthe ofthe tothe andthe onthe atthe forthe withthe fromthe bythe alot eachother
infact incase thankyou aswell everytime nevermind noone highschool upto alright
someday anyway moreover goodnight myself ourselves whatsoever wellbeing
end.The stop.Here one.Two dog.cat house.Tree
"""

ODD = [
    "a", "I", "x", "ab", "zz", "42", "3.14", "1e5", "abc123", "h3llo", "--", "'", "''",
    "qwertyuiop", "asdfghjkl", "zxcvbnm", "aaaaaaaaaaaa", "mmmmmm", "eeee",
    "a" * 64, "b" * 65, "receive" * 10, "x" * 250, "y" * 251, "z" * 255,
    "Mississippi", "mississipi", "Misisipi", "MCDONALD", "McDonlad", "mcdonald", "iPhone",
    "eBay", "hElLo", "HeLLo", "THe", "TEh", "Teh",
]


def edit(rng, word, letters):
    """One random edit: insert, delete, replace or swap neighbours."""
    n = len(word)
    kind = rng.randrange(4)
    if kind == 0 or n < 2:
        p = rng.randrange(n + 1)
        return word[:p] + rng.choice(letters) + word[p:]
    if kind == 1:
        p = rng.randrange(n)
        return word[:p] + word[p + 1:]
    if kind == 2:
        p = rng.randrange(n)
        return word[:p] + rng.choice(letters) + word[p + 1:]
    p = rng.randrange(n - 1)
    return word[:p] + word[p + 1] + word[p] + word[p + 2:]


def main():
    rng = random.Random(20261219)
    with open(LIST, encoding="utf-8") as f:
        words = [w.rstrip("\n") for w in f if w.strip()]
    known = set(words)
    lower = [w for w in words if w.isascii() and w.isalpha() and w.islower() and 3 <= len(w) <= 13]
    capital = [w for w in words if w.isascii() and w.isalpha() and w[0].isupper() and len(w) >= 4]
    possessive = [w for w in words if w.endswith("'s") and w.isascii() and len(w) >= 5]
    long_words = [w for w in words if w.isascii() and w.isalpha() and len(w) >= 14]
    accented = [w for w in words if not w.isascii() and "'" not in w]
    letters = "abcdefghijklmnopqrstuvwxyz"

    groups = []
    seen = set()

    def group(name, items):
        out = []
        for w in items:
            if w not in seen and "\n" not in w and "\t" not in w:
                seen.add(w)
                out.append(w)
        groups.append((name, out))

    def misspell(pool, count, edits, alphabet=letters, transform=None):
        out = []
        while len(out) < count:
            w = rng.choice(pool)
            m = w
            for _ in range(edits):
                m = edit(rng, m, alphabet)
            if transform:
                m = transform(m)
            if m and m not in known and m not in seen:
                out.append(m)
        return out

    group("one edit", misspell(lower, 1500, 1))
    group("two edits", misspell(lower, 1200, 2))
    group("common misspellings", COMMON.split())
    nonsense = []
    for _ in range(450):
        n = rng.randrange(2, 14)
        nonsense.append("".join(rng.choice(letters) for _ in range(n)))
    for _ in range(50):
        n = rng.randrange(3, 10)
        nonsense.append("".join(rng.choice("bcdfghjklmnpqrstvwxz") for _ in range(n)))
    group("nonsense", nonsense)
    group("capitalised", misspell(lower, 250, 1, transform=lambda m: m[:1].upper() + m[1:]))
    group("upper case", misspell(lower, 150, 1, transform=str.upper))
    group("names", misspell(capital, 200, 1))
    group("mixed case", misspell(lower, 100, 1,
                                 transform=lambda m: "".join(c.upper() if i % 3 == 1 else c
                                                             for i, c in enumerate(m))))
    group("apostrophes", APOSTROPHE_FIXED.split() +
          misspell(possessive, 200, 1) +
          misspell(lower, 100, 1, transform=lambda m: m + "'s") +
          misspell(lower, 50, 1, alphabet=letters + "'"))
    group("long words", misspell(long_words, 150, 1) + misspell(long_words, 100, 2))
    group("run together", RUN_TOGETHER.split())
    group("accented", misspell(accented, 80, 1) + [w.lower() for w in rng.sample(accented, 20)])
    group("odd", ODD)

    out = sys.stdout
    for name, items in groups:
        out.write("# %s\n" % name)
        for w in items:
            out.write(w + "\n")


if __name__ == "__main__":
    main()
