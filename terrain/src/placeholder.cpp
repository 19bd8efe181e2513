// placeholder until the first toolkit routine lands
