# Reads a tournament's CSV files as a spreadsheet reader does, and prints what it read as
# JSON: the rows of classement.csv by their header, and the grid of tableau-croise.csv.
import csv
import json
import sys

dossier = sys.argv[1]
with open(dossier + "/classement.csv", encoding="utf-8-sig", newline="") as f:
    classement = list(csv.DictReader(f, delimiter=";"))
with open(dossier + "/tableau-croise.csv", encoding="utf-8-sig", newline="") as f:
    croise = list(csv.reader(f, delimiter=";"))
print(json.dumps({"classement": classement, "croise": croise}))
